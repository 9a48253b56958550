#include "DumpRun.h"

#include "TempFile.h"

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace {
std::string ReadText(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

bool SpawnDump(const std::vector<std::string>& vecArgs, CDumpRun& run) {
    CTempDir dir;
    const std::string strOutPath = dir.FilePath("out");
    const std::string strErrPath = dir.FilePath("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, strOutPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, strErrPath.c_str(), O_WRONLY | O_CREAT, 0600);
    std::string strExe = LUMVEX_DUMP_EXE;
    std::vector<std::string> vecCopies = vecArgs; // argv wants writable strings
    std::vector<char*> vecArgv{strExe.data()};
    for (std::string& strArg : vecCopies)
        vecArgv.push_back(strArg.data());
    vecArgv.push_back(nullptr);
    pid_t pid = 0;
    const int nSpawn =
        posix_spawn(&pid, strExe.c_str(), &actions, nullptr, vecArgv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nSpawn != 0)
        return false;
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    run.m_nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    run.m_strOut = ReadText(strOutPath);
    run.m_strErr = ReadText(strErrPath);
    return true;
}

std::vector<std::string> Lines(const std::string& strText) {
    std::vector<std::string> vecLines;
    std::istringstream in(strText);
    for (std::string strLine; std::getline(in, strLine);)
        vecLines.push_back(strLine);
    return vecLines;
}
