/* The program the Windows tests start and inspect: it imports from its DLL,
   holds a committed page of bytes that are no image, writes "ready ADDRESS"
   with that page's address on standard output, and
   runs until its standard input closes. With the argument "exit" it ends at
   once. */

#include <stdio.h>
#include <string.h>
#include <windows.h>

__declspec(dllimport) int LumvexTargetAnswer(void);
__declspec(dllimport) int LumvexTargetTwice(int nValue);

int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "exit") == 0)
        return LumvexTargetTwice(LumvexTargetAnswer()) == 84 ? 0 : 1;
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    unsigned char* pBlock =
        VirtualAlloc(NULL, info.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (pBlock == NULL)
        return 2;
    pBlock[0] = (unsigned char)LumvexTargetAnswer();
    printf("ready %p\n", (void*)pBlock);
    fflush(stdout);
    char chIgnored;
    DWORD cbRead = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &chIgnored, 1, &cbRead, NULL) && cbRead != 0)
        ;
    return 0;
}
