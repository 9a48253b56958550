// Loading a file: the loader against a plain read() of the same bytes, and the
// memory a load of a huge but nearly empty image makes resident.
#include "BenchImages.h"
#include "ResidentMemory.h"
#include "TempFile.h"
#include "image/PeImage.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kLargeSections = 12;
constexpr std::uint32_t kLargeSectionSize = 17u << 20; // 12 x 17 MiB, about 200 MiB
constexpr std::uint32_t kSparseDataSize = 1u << 20;

// Written once per run into a directory of its own, removed at exit.
class CBenchFiles {
public:
    static CBenchFiles& Get() {
        static CBenchFiles s_files;
        return s_files;
    }
    const std::string& LargeImagePath() const { return m_strLargeImage; }
    std::uint64_t LargeImageSize() const { return m_cbLargeImage; }
    const std::string& SparseImagePath() const { return m_strSparseImage; }

private:
    CBenchFiles()
        : m_strLargeImage(m_dir.FilePath("large.dll")),
          m_cbLargeImage(WriteLargeImageFile(m_strLargeImage, kLargeSections, kLargeSectionSize)),
          m_strSparseImage(m_dir.WriteFile("sparse.dll", SparseImage(kSparseDataSize))) {}

    CTempDir m_dir;
    std::string m_strLargeImage;
    std::uint64_t m_cbLargeImage;
    std::string m_strSparseImage;
};

// What any program does to hold a file in memory: fresh memory, one read() loop.
// With a buffer of the file's size already there, only the copy is left.
bool ReadWholeFile(const std::string& strPath, std::unique_ptr<std::uint8_t[]>& buffer) {
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    const auto cbFile = static_cast<std::size_t>(st.st_size);
    if (!buffer)
        buffer.reset(new std::uint8_t[cbFile]); // left uninitialised, as read() fills it
    std::size_t cbDone = 0;
    while (cbDone < cbFile) {
        ssize_t cb = ::read(fd, buffer.get() + cbDone, cbFile - cbDone);
        if (cb < 0 && errno == EINTR)
            continue;
        if (cb <= 0)
            break;
        cbDone += static_cast<std::size_t>(cb);
    }
    ::close(fd);
    return cbDone == cbFile;
}

void BM_ReadFileBaseline(benchmark::State& state) {
    const CBenchFiles& files = CBenchFiles::Get();
    std::unique_ptr<std::uint8_t[]> buffer;
    for (auto _ : state) {
        if (!ReadWholeFile(files.LargeImagePath(), buffer)) {
            state.SkipWithError("the file could not be read");
            break;
        }
        benchmark::DoNotOptimize(buffer.get());
        buffer.reset();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(files.LargeImageSize()));
}
BENCHMARK(BM_ReadFileBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// For comparison only: the copy out of the page cache without the page faults
// of fresh memory, which no load of a new file can avoid.
void BM_ReadFileIntoWarmBuffer(benchmark::State& state) {
    const CBenchFiles& files = CBenchFiles::Get();
    std::unique_ptr<std::uint8_t[]> buffer;
    if (!ReadWholeFile(files.LargeImagePath(), buffer)) {
        state.SkipWithError("the file could not be read");
        return;
    }
    for (auto _ : state) {
        if (!ReadWholeFile(files.LargeImagePath(), buffer)) {
            state.SkipWithError("the file could not be read");
            break;
        }
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(files.LargeImageSize()));
}
BENCHMARK(BM_ReadFileIntoWarmBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadFile(benchmark::State& state) {
    const CBenchFiles& files = CBenchFiles::Get();
    CPeImage image;
    for (auto _ : state) {
        if (image.LoadFile(files.LargeImagePath().c_str()) != 0) {
            state.SkipWithError("the image did not load");
            break;
        }
        benchmark::DoNotOptimize(image.GetBase());
        image.Release(); // the baseline frees its buffer too
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(files.LargeImageSize()));
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// SizeOfImage 0xF0000000 with 1 MiB of data: only the copied bytes may become
// resident. The growth is measured once, with the image held, before timing.
void BM_LoadSparseImage(benchmark::State& state) {
    const CBenchFiles& files = CBenchFiles::Get();
    CPeImage image;
    const std::uint64_t cbBefore = ResidentBytes();
    if (image.LoadFile(files.SparseImagePath().c_str()) != 0) {
        state.SkipWithError("the sparse image did not load");
        return;
    }
    const std::uint64_t cbAfter = ResidentBytes();
    image.Release();
    for (auto _ : state) {
        if (image.LoadFile(files.SparseImagePath().c_str()) != 0) {
            state.SkipWithError("the sparse image did not load");
            break;
        }
        benchmark::DoNotOptimize(image.GetBase());
        image.Release();
    }
    const double cbGrowth = cbAfter > cbBefore ? static_cast<double>(cbAfter - cbBefore) : 0.0;
    state.counters["rss_growth_MiB"] = cbGrowth / (1 << 20);
    state.counters["image_MiB"] = static_cast<double>(0xF0000000u) / (1 << 20);
}
BENCHMARK(BM_LoadSparseImage)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
