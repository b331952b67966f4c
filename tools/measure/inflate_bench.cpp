// Times what hwcheck does with its report tool at start before any drive is
// tried: finds the embedded files, the real kcreport.exe compressed as the
// build compresses it, and inflates them (detection::InflatedToolFiles).
// The first time is what the program's start costs (resource pages read for
// the first time, a fresh heap); the repeated runs are the work alone.
// Usage: inflate_bench [runs]   (default 50)
#include "app/detection/workspace.h"
#include "resources/blobs.h"
#include "tools/measure/bench_support.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::vector<detection::ToolFile> embedded_tool_files() {
    std::vector<detection::ToolFile> files;
    for (std::size_t i = 0; i < resources::kReportToolFileCount; ++i) {
        const ResourceBlob blob = resources::blob(resources::kReportToolFiles[i].id);
        files.push_back({resources::kReportToolFiles[i].name, blob.data, blob.size});
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 50;
    const double start = bench::now_ms();
    const std::vector<detection::ToolFile> packed = embedded_tool_files();
    const detection::InflatedToolFiles first(packed);
    const double first_ms = bench::now_ms() - start;
    if (!first.intact()) {
        std::printf("the embedded files did not inflate\n");
        return 1;
    }
    for (std::size_t i = 0; i < packed.size(); ++i)
        std::printf("%s: %zu bytes as gzip, %zu inflated\n", packed[i].name.c_str(), packed[i].size,
                    first.files()[i].size);
    std::printf("%-44s %7.3f ms\n", "first time, as at the program's start", first_ms);
    bench::time_it("find and inflate the report tool's files", runs, [] {
        const detection::InflatedToolFiles files(embedded_tool_files());
        if (!files.intact()) std::abort();
    });
    return 0;
}
