// vor38-circuit CIRCUIT IN.f32 OUT.f32
// Renders raw mono float32 at 96 kHz (model units, full scale 1.0) through one of the drive circuits,
// time-aligned with the input. This makes the training targets for tools/train.

#include "circuits/CircuitFactory.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
int usage()
{
    std::cerr << "usage: vor38-circuit CIRCUIT IN.f32 OUT.f32\n"
                 "  raw mono float32 at 96 kHz; CIRCUIT is one of:";
    for (const auto name : vor38::circuits::circuitNames)
        std::cerr << ' ' << name;
    std::cerr << '\n';
    // Exit code 2 marks a bad command line, distinct from 1 for file or solver failures.
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return usage();
    auto circuit = vor38::circuits::makeCircuit(argv[1]);
    // An unknown circuit name makes makeCircuit return nullptr and is treated as a usage error.
    if (!circuit)
        return usage();

    std::ifstream in(argv[2], std::ios::binary);
    if (!in)
    {
        std::cerr << "cannot read " << argv[2] << '\n';
        return 1;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Trailing bytes that do not fill a whole float are ignored; a 10-byte file gives two samples.
    std::vector<float> input(bytes.size() / sizeof(float));
    // The bytes are copied unchanged, so the file must use this machine's float byte order.
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(input.size() * sizeof(float)),
              reinterpret_cast<char*>(input.data()));

    const auto output = vor38::circuits::renderAligned(*circuit, input);

    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(output.data()),
              static_cast<std::streamsize>(output.size() * sizeof(float)));
    // Checked after the write, so a failure to open or to write is caught here.
    if (!out)
    {
        std::cerr << "cannot write " << argv[3] << '\n';
        return 1;
    }
    const auto stats = circuit->newtonStats();
    std::cerr << argv[1] << ": " << output.size() << " samples, worst Newton iterations "
              << stats.worstIterations << ", unconverged steps " << stats.failures << '\n';
    // Any unconverged Newton step ends the run with 1 even though the output file has been
    // written.
    return stats.failures == 0 ? 0 : 1;
}
