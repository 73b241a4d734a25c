// Whole renders as a user runs them: for 4000 x 4000 and 10 000 x 10 000
// (seed 7), every format's time, file size and peak memory, beside the floor
// of every render, the smoothing chain that must run in row order on one
// core, timed in the same run.
//
//   build/render_bench [--render=NAME=PATH]... [--webp-effort=N]... [--params=GAIN,FREQ]... [benchmark options]
//
// Without --render it runs the velmora-render beside it. --webp-effort adds
// WebPs written by libwebp's preset N ("webp-eN"), which take minutes and
// gigabytes at the larger size. Given several programs, it
// runs each of them, so that one build is set against another in one run;
// with --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// their runs take turns, and the medians compare. The files go to the
// temporary folder and are removed after each run. --params adds the
// texture of those parameters as a WebP ("webp-pGAIN,FREQ"): 1e-21,1e-21
// gives the flat texture, whose wide areas the WebP writer parses slowest.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/SmoothingChain.h"

using namespace velmora;

namespace {

constexpr float SeedSevenGain = 0.964537501f, SeedSevenFreq = 0.322214425f;
constexpr int Sides[] = {4000, 10000};
const char* const Formats[] = {"bmp8", "bmp24", "jpeg", "gif", "png", "webp"};

double LoadAverage()
{
    double load = 0;
    getloadavg(&load, 1);
    return load;
}

// The floor: the smoothing alone, on a field made beforehand.
void SerialChain(benchmark::State& state, int side)
{
    TextureField field = detail::MakeTextureField(side, side, false, SeedSevenGain, SeedSevenFreq);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::SmoothEveryRow(field, side, side));
    state.counters["load"] = LoadAverage();
}

// One velmora-render run: from its start to its exit, as a shell would time
// it, with its own peak memory as the system counted it.
void Render(benchmark::State& state, const std::string& program, const std::string& format, int side,
            const std::vector<std::string>& texture)
{
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    const std::string output = (std::filesystem::temp_directory_path() / ("velmora-render-bench." + format)).string();
    std::vector<const char*> arguments = {program.c_str(), "--size", size.c_str(), "--format", format.c_str(),
                                          "-o", output.c_str()};
    for (const std::string& argument : texture)
        arguments.push_back(argument.c_str());
    arguments.push_back(nullptr);
    double bytes = 0, peak = 0, processor = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // fork, not posix_spawn: a child that shares the bench's memory until
        // it runs the program would count the bench's own peak as its own.
        const pid_t child = fork();
        if (child == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            execv(program.c_str(), const_cast<char* const*>(arguments.data()));
            _exit(127);
        }
        int status = -1;
        rusage usage{};
        if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(("cannot run " + program).c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        bytes = static_cast<double>(std::filesystem::file_size(output));
        peak = usage.ru_maxrss / 1024.0;
        processor = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        std::filesystem::remove(output);
    }
    state.counters["MB"] = bytes / 1e6;
    state.counters["peak_MB"] = peak;
    state.counters["cpu_s"] = processor;
    state.counters["load"] = LoadAverage();
}

// The values of an option given as --NAME=VALUE, taken out of the arguments
// that Google Benchmark reads.
std::vector<std::string> TakeOption(const std::string_view name, int& argc, char** argv)
{
    std::vector<std::string> values;
    int kept = 1;
    for (int k = 1; k < argc; ++k) {
        const std::string_view option = argv[k];
        if (option.starts_with(name) && option.substr(name.size()).starts_with("="))
            values.emplace_back(option.substr(name.size() + 1));
        else
            argv[kept++] = argv[k];
    }
    argc = kept;
    return values;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> programs;
    for (const std::string& value : TakeOption("--render", argc, argv)) {
        const auto equals = value.find('=');
        programs.emplace_back(value.substr(0, equals), equals == value.npos ? value : value.substr(equals + 1));
    }
    if (programs.empty())
        programs.emplace_back("render", (std::filesystem::canonical("/proc/self/exe").parent_path() / "velmora-render").string());
    struct Kind {
        std::string Label, Format;
        std::vector<std::string> Texture;  // and how it is written
    };
    std::vector<Kind> kinds;
    for (const char* format : Formats)
        kinds.push_back({format, format, {"--seed", "7"}});
    for (const std::string& effort : TakeOption("--webp-effort", argc, argv))
        kinds.push_back({"webp-e" + effort, "webp", {"--seed", "7", "--webp-effort", effort}});
    for (const std::string& parameters : TakeOption("--params", argc, argv))
        kinds.push_back({"webp-p" + parameters, "webp", {"--params", parameters}});

    for (const int side : Sides)
        benchmark::RegisterBenchmark(("SerialChain/" + std::to_string(side)).c_str(), SerialChain, side)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    for (const int side : Sides)
        for (const Kind& kind : kinds)
            for (const auto& [name, program] : programs) {
                benchmark::RegisterBenchmark(("Render/" + name + "/" + kind.Label + "/" + std::to_string(side)).c_str(),
                                             Render, program, kind.Format, side, kind.Texture)
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(1);
            }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
