// libFuzzer target: RT_LSTM::load_json on arbitrary bytes. Every input must either load or raise
// one of the documented exceptions (the JSON library's or a shape error); anything else (a crash,
// a sanitizer report, another exception type) is a finding. A file that loads is also run for a
// few samples.
#include "core/LstmModelLoader.h"
#include "drive/RT_LSTM.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
RT_LSTM& model()
{
    static auto instance = std::make_unique<RT_LSTM>();
    return *instance;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto& lstm = model();
    try
    {
        lstm.load_json(data, size);
    }
    catch (const nlohmann::json::exception&)
    {
        return 0;
    }
    catch (const vor38::ModelShapeError&)
    {
        return 0;
    }

    lstm.reset();
    float block[8] = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f, 0.0f, 0.1f};
    if (lstm.getInputSize() >= 2)
        lstm.processConditioned(block, 8, 0.5f);
    else
        lstm.process(block, 8);
    return 0;
}
