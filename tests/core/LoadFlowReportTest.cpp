// The core's load flow: what every front end shows after a load of a file or
// of a process copy, and that the old image is gone before the new one loads.

#include "Fixtures.h"
#include "LumvexVersion.h"
#include "TempFile.h"

#include "app/LoadFlow.h"
#include "image/PeImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
const char* const kBaseTitle = "Lumvex " LUMVEX_VERSION;

CImageSource FileSource(const std::string& strPath) {
    CImageSource source;
    source.eKind = ImageSourceKind::File;
    source.strPath = strPath;
    return source;
}

// The path appears in three forms: bare as the source, inside the status text, and in brackets
// after the base title.
TEST(LoadFlowReportTest, LoadedFileGivesTitleAndSuccessTextAndNoBox) {
    CPeImage image;
    const std::string strPath = FixturePath("hello.exe");
    const CLoadReport report = LoadImageSource(FileSource(strPath), image, kBaseTitle);
    EXPECT_TRUE(report.IsLoaded());
    EXPECT_TRUE(image.IsLoaded());
    EXPECT_EQ(report.m_strSource, strPath);
    EXPECT_EQ(report.m_strStatus, "[文件路径 : " + strPath + "]  !!!!加载成功!!!!");
    EXPECT_EQ(report.m_strTitle, std::string(kBaseTitle) + " [" + strPath + "]");
    EXPECT_FALSE(report.m_bShowBox);
}

TEST(LoadFlowReportTest, RefusedFileAfterAGoodOneLeavesNothingAndShowsTheBox) {
    CPeImage image;
    std::vector<std::string> vecEvents;
    // Notes whether the image still holds data at the moment the flow calls back. The second load
    // must record "clear while loaded"; if the old image were dropped first, it would read "clear
    // while empty".
    const auto clear = [&] {
        vecEvents.push_back(image.IsLoaded() ? "clear while loaded" : "clear while empty");
    };
    ASSERT_TRUE(
        LoadImageSource(FileSource(FixturePath("hello.exe")), image, kBaseTitle, clear).IsLoaded());
    // 512 bytes of 'A' make a file that exists and can be read but has no PE signature, so the
    // result is -2, not the -1 of a bad request.
    CTempFile notPe(ByteVector(512, 0x41), ".exe");
    const CLoadReport report = LoadImageSource(FileSource(notPe.Path()), image, kBaseTitle, clear);

    // The views are cleared while they may still read the old image.
    EXPECT_EQ(vecEvents, (std::vector<std::string>{"clear while empty", "clear while loaded"}));
    EXPECT_EQ(report.m_nResult, -2);
    EXPECT_FALSE(image.IsLoaded());
    const std::string strFailure =
        "[文件路径 : " + notPe.Path() + "] 路径不存在或不是标准得Pe文件!";
    EXPECT_EQ(report.m_strStatus, strFailure);
    EXPECT_EQ(report.m_strTitle, kBaseTitle);
    EXPECT_TRUE(report.m_bShowBox);
    EXPECT_EQ(report.m_strBoxText, strFailure);
    EXPECT_EQ(report.m_strBoxCaption, "--->加载文件失败<---");
}

// With no path to show, the request itself becomes the source text, its address and size padded to
// eight hex digits: 0x1000 reads 0x00001000. The caption stays empty for the window to fill in,
// but the box is still asked for.
TEST(LoadFlowReportTest, FailedProcessCopyNamesTheRequestAndLeavesTheCaptionToTheWindow) {
    CPeImage image;
    CImageSource source;
    source.eKind = ImageSourceKind::ProcessMemory;
    source.dwProcessId = 0; // refused before any process is asked
    source.qwBase = 0x400000;
    source.dwSize = 0x1000;
    source.strModuleName = "hello.exe";
    const CLoadReport report = LoadImageSource(source, image, kBaseTitle);
    const std::string strRequest =
        "进程ID: 0, 地址: 0x00400000, 大小:0x00001000, 模块名: hello.exe";
    EXPECT_EQ(report.m_nResult, -1);
    EXPECT_EQ(report.m_strSource, strRequest);
    EXPECT_EQ(report.m_strStatus, strRequest + "!!!!分析内存失败!!!!");
    EXPECT_TRUE(report.m_bShowBox);
    EXPECT_TRUE(report.m_strBoxCaption.empty());
    EXPECT_EQ(report.m_strTitle, kBaseTitle);
}

TEST(LoadFlowReportTest, NoSourceIsABadArgument) {
    CPeImage image;
    // The image is filled directly beforehand, so the last check proves that even a request
    // without a source empties it.
    ASSERT_EQ(image.LoadFile(FixturePath("hello.exe").c_str()), 0);
    const CLoadReport report = LoadImageSource(CImageSource(), image, kBaseTitle);
    EXPECT_EQ(report.m_nResult, -1);
    EXPECT_FALSE(image.IsLoaded());
}
} // namespace
