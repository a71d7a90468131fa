// libFuzzer target for the formula evaluator: the input is a formula text.
// An evaluation ends with a number text of 23 characters, with "#", or
// with FloatFault (an overflow); anything else (a crash, a sanitizer
// report, another exception, a hang, a stack running out) is a fault.
//
// Built with -DQX_FUZZ=ON and clang (see tools/fuzz). With the environment
// variable QX_FUZZ_WRITE_SEEDS set to a folder, the program writes its seed
// formulas there and ends.

#include "components/analog/FormulaEvaluator.h"
#include "core/FloatGuard.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void writeSeeds(const std::string& folder)
{
    const char* seeds[] = {
        "E0*2+1", "-3^2", "2^3^2", "(2+3)*4", "8/2*4", "1.5E-3*1000", "SIN(0)+COS(0)", "LOG(1000)",
        "LN(0)", "INT(-2.7)", "ABS(-4)", "(-8)^(1/3)", "(-2)^-2", "0^-1", "SIN(1", "3--2", "+2+3", "1---2",
        "2)*3", "((1+2)*(3-4))/5", "1E+300*1E+300",
    };
    std::filesystem::create_directories(folder);
    int n = 0;
    for (const char* seed : seeds) {
        std::ofstream(folder + "/formula-" + std::to_string(n++) + ".txt", std::ios::binary) << seed;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* folder = std::getenv("QX_FUZZ_WRITE_SEEDS")) {
        writeSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    formula::CompactSigns(text);
    try {
        const std::string result = formula::EvaluateExpression(text);
        if (result != "#") {
            if (result.size() != formula::kNumberTextLength)
                std::abort();
            if (!std::isfinite(formula::NumberValue(result)))
                std::abort();
        }
    } catch (const FloatFault&) {
        // An overflow: the step fault of the formula component.
    }
    return 0;
}
