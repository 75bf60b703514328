/*
 * Checks how RT_LSTM reads a model file. It covers which of its one-, two- and three-input
 * networks a load replaces, how the input_size value becomes an integer, and which nlohmann::json
 * exceptions malformed files raise. It also covers how wrong tensor shapes are reported and what
 * model_data metadata is kept. Each test builds files from the TestModels networks, loads them
 * through the load helper, and compares per-network weight fingerprints before and after to see
 * what a load changed. The fixture gives every test a fresh model, so fingerprints taken before
 * any load stand for the empty networks.
 */
#include "TestModels.h"
#include "core/LstmModelLoader.h"
#include "drive/RT_LSTM.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

using vor38::test::modelJson;
using vor38::test::modelText;
using vor38::test::randomTorchModel;
using vor38::test::zeroTorchModel;

namespace
{

void load(RT_LSTM& model, const std::string& text)
{
    // Hands over the text as a pointer and a byte count. Any exception from load_json reaches the
    // caller, which the malformed-file and shape tests rely on.
    model.load_json(text.data(), text.size());
}

// Holds one weight fingerprint per network, so a test can tell which networks a load replaced. The
// defaulted comparison lets a whole set be checked with a single EXPECT_EQ.
struct Fingerprints
{
    std::uint64_t one, two, three;
    bool operator==(const Fingerprints&) const = default;
};

Fingerprints fingerprintsOf(const RT_LSTM& m)
{
    return {m.oneInputNetwork().weightsFingerprint, m.twoInputNetwork().weightsFingerprint,
            m.threeInputNetwork().weightsFingerprint};
}

class RtLstmLoader : public ::testing::Test
{
protected:
    // A model that no test has loaded yet, so fingerprints taken straight away are those of the
    // empty networks.
    std::unique_ptr<RT_LSTM> model = std::make_unique<RT_LSTM>();
};

} // namespace

TEST_F(RtLstmLoader, InputSizeOneLoadsOnlyTheOneInputNetwork)
{
    // Loading two- and three-input models first gives those networks non-empty weights, so the
    // checks below can see whether an input-size-1 load touches them.
    load(*model, modelText(randomTorchModel(2, 1)));
    load(*model, modelText(randomTorchModel(3, 2)));
    const auto before = fingerprintsOf(*model);

    // A different seed means different weights, so the one-input fingerprint must change if this
    // network is replaced.
    load(*model, modelText(randomTorchModel(1, 3)));

    const auto after = fingerprintsOf(*model);
    EXPECT_EQ(model->getInputSize(), 1);
    EXPECT_NE(after.one, before.one);
    EXPECT_EQ(after.two, before.two);
    EXPECT_EQ(after.three, before.three);
}

TEST_F(RtLstmLoader, InputSizeIsTruncatedOrConvertedToAnInteger)
{
    struct Case
    {
        nlohmann::json value;
        int expectedSize;
    };
    // 2.9 and 3.99 truncate toward zero, true counts as 1, -0.5 truncates to 0, and 1e30 is beyond
    // int and is expected to clamp to INT_MAX.
    const Case cases[] = {{2.9, 2}, {1.0, 1}, {3.99, 3}, {true, 1}, {-0.5, 0}, {1e30, INT_MAX}};
    for (const auto& c : cases)
    {
        // A new model per case, so no earlier case's load can affect the recorded size.
        auto fresh = std::make_unique<RT_LSTM>();
        // The network gets the expected size only when that size is 1 to 3, and one input
        // otherwise. For -0.5 and 1e30 a one-input network therefore sits behind an unsupported
        // input_size.
        const auto text =
            modelJson(randomTorchModel(c.expectedSize >= 1 && c.expectedSize <= 3 ? c.expectedSize : 1, 4),
                      c.value)
                .dump();
        load(*fresh, text);
        EXPECT_EQ(fresh->getInputSize(), c.expectedSize) << c.value.dump();
    }
}

TEST_F(RtLstmLoader, InputSizeTwoPointNineLoadsTheTwoInputNetwork)
{
    const auto empty = fingerprintsOf(*model);
    // 2.9 truncates to 2, so only the two-input network should gain weights and the one-input
    // network stays at its empty fingerprint.
    load(*model, modelJson(randomTorchModel(2, 5), 2.9).dump());
    EXPECT_NE(fingerprintsOf(*model).two, empty.two);
    EXPECT_EQ(fingerprintsOf(*model).one, empty.one);
}

TEST_F(RtLstmLoader, UnsupportedInputSizeLoadsNothingButIsRecorded)
{
    const auto empty = fingerprintsOf(*model);
    // The file carries one-input weights but declares 4. The size is expected to be stored as
    // given, while no network changes.
    load(*model, modelJson(randomTorchModel(1, 6), 4).dump());
    EXPECT_EQ(model->getInputSize(), 4);
    EXPECT_EQ(fingerprintsOf(*model), empty);
}

TEST_F(RtLstmLoader, AllZeroWeightsReturnTheInput)
{
    // With every weight and bias zero, each cell value and hidden value stays 0 and the dense
    // layer gives 0. Only the skip connection is left, so the output equals the input.
    load(*model, modelText(zeroTorchModel(1)));
    for (const float x : {0.0f, 0.5f, -1.0f, 0.123f, 3.0f})
        EXPECT_EQ(model->process(x), x);
}

TEST_F(RtLstmLoader, MalformedFilesRaiseTheJsonLibrarysExceptions)
{
    auto missingTensor = modelJson(randomTorchModel(1, 7));
    // Removing a required tensor is expected to surface as out_of_range.
    missingTensor["state_dict"].erase("lin.bias");
    auto stringValue = modelJson(randomTorchModel(1, 7));
    // A string inside a numeric bias array is expected to surface as type_error.
    stringValue["state_dict"]["rec.bias_ih_l0"][3] = "x";
    auto noModelData = modelJson(randomTorchModel(1, 7));
    noModelData.erase("model_data");
    // A text input_size cannot be converted to a number, so type_error is expected.
    auto textInputSize = modelJson(randomTorchModel(1, 7), "one");
    auto noStateDict = modelJson(randomTorchModel(1, 7));
    noStateDict.erase("state_dict");

    // A mismatched exception kind fails through EXPECT_STREQ. An exception of any other type
    // escapes the lambda and fails the test.
    const auto expectThrow = [this](const std::string& text, const char* expectedKind)
    {
        try
        {
            load(*model, text);
            ADD_FAILURE() << "no exception for " << expectedKind;
        }
        catch (const nlohmann::json::parse_error&)
        {
            EXPECT_STREQ(expectedKind, "parse_error");
        }
        catch (const nlohmann::json::out_of_range&)
        {
            EXPECT_STREQ(expectedKind, "out_of_range");
        }
        catch (const nlohmann::json::type_error&)
        {
            EXPECT_STREQ(expectedKind, "type_error");
        }
    };
    // Truncated JSON and empty text both fail in the parser itself.
    expectThrow("{\"model_data\": ", "parse_error");
    expectThrow("", "parse_error");
    expectThrow(noModelData.dump(), "out_of_range");
    expectThrow(noStateDict.dump(), "out_of_range");
    expectThrow(missingTensor.dump(), "out_of_range");
    expectThrow(stringValue.dump(), "type_error");
    expectThrow(textInputSize.dump(), "type_error");
}

TEST_F(RtLstmLoader, WrongTensorShapesAreReportedAndLeaveTheModelUnchanged)
{
    // A loaded one-input model is the baseline that every failing load below must leave intact.
    load(*model, modelText(randomTorchModel(1, 8)));
    const auto before = fingerprintsOf(*model);

    struct Case
    {
        const char* tensor;
        nlohmann::json value;
        const char* expectedShape;
        const char* foundShape;
    };
    const auto good = randomTorchModel(1, 9);
    // Row 3 loses one entry, so the message must name both the 39 found and the row where it was
    // found.
    auto shortRow = good.weightHh;
    shortRow[3].pop_back();
    // Appending a column gives each row two inputs where the one-input network expects one.
    auto twoInputs = good.weightIh;
    for (auto& row : twoInputs)
        row.push_back(0.0);
    // An empty two-level tensor is expected to be reported as shape [0], not [0, 40].
    const Case cases[] = {
        {"rec.weight_ih_l0", twoInputs, "[160, 1]", "[160, 2]"},
        {"rec.weight_hh_l0", std::vector<std::vector<double>>(159, std::vector<double>(40)), "[160, 40]",
         "[159, 40]"},
        {"rec.weight_hh_l0", shortRow, "[160, 40]", "[160, 39] at row 3"},
        {"rec.bias_ih_l0", std::vector<double>(161), "[160]", "[161]"},
        {"rec.bias_hh_l0", std::vector<double>(), "[160]", "[0]"},
        {"lin.weight", std::vector<std::vector<double>>(2, std::vector<double>(40)), "[1, 40]", "[2, 40]"},
        {"lin.weight", std::vector<std::vector<double>>(), "[1, 40]", "[0]"},
        {"lin.bias", std::vector<double>(3), "[1]", "[3]"},
    };
    for (const auto& c : cases)
    {
        // Each case starts from the valid file with exactly one tensor replaced, so only that
        // tensor can cause the error.
        auto json = modelJson(good);
        json["state_dict"][c.tensor] = c.value;
        try
        {
            load(*model, json.dump());
            ADD_FAILURE() << "no exception for " << c.tensor << " " << c.foundShape;
        }
        catch (const vor38::ModelShapeError& e)
        {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.tensor), std::string::npos) << message;
            EXPECT_NE(message.find(std::string("expected ") + c.expectedShape), std::string::npos) << message;
            EXPECT_NE(message.find(std::string("shape ") + c.foundShape), std::string::npos) << message;
        }
        // A refused file must leave the earlier weights and input size in place.
        EXPECT_EQ(fingerprintsOf(*model), before);
        EXPECT_EQ(model->getInputSize(), 1);
    }
}

TEST_F(RtLstmLoader, LoadingKeepsTheRecurrentState)
{
    load(*model, modelText(randomTorchModel(1, 10)));
    // Fifty samples at 0.5 move the recurrent state away from its initial values, so keeping it is
    // observable.
    for (int k = 0; k < 50; ++k)
        model->process(0.5f);
    const auto state = model->oneInputNetwork().state;

    load(*model, modelText(randomTorchModel(1, 11)));

    // Compared byte by byte, so even a change in bits that compare equal as floats would be
    // caught.
    EXPECT_EQ(0, std::memcmp(&state, &model->oneInputNetwork().state, sizeof(state)));
}

// What the file says about playing the model: make-up gain and training rate, or the defaults for
// files written before those keys existed.
TEST_F(RtLstmLoader, ReadsTheMakeupGainAndTrainingRateTheFileGives)
{
    struct Case
    {
        const char* name;
        nlohmann::json modelData;
        std::optional<float> gain;
        double rate;
    };
    // A zero gain and a negative rate are expected to read as absent: no gain, and the 96000
    // default rate.
    const Case cases[] = {
        {"both given", {{"makeup_gain", 1.75}, {"sample_rate", 88200}}, 1.75f, 88200.0},
        {"neither given (older files)", nlohmann::json::object(), std::nullopt, 96000.0},
        {"not positive counts as missing", {{"makeup_gain", 0.0}, {"sample_rate", -48000}}, std::nullopt, 96000.0},
    };
    for (const auto& c : cases)
    {
        auto file = modelJson(randomTorchModel(1, 5));
        // update merges the case's keys into the model_data that modelJson wrote, leaving the
        // other keys as they were.
        file["model_data"].update(c.modelData);
        load(*model, file.dump());
        EXPECT_EQ(model->getMetadata().makeupGain, c.gain) << c.name;
        EXPECT_EQ(model->getMetadata().sampleRate, c.rate) << c.name;
    }
}

TEST_F(RtLstmLoader, AMakeupGainThatIsNoNumberIsRefusedAndChangesNothing)
{
    auto good = modelJson(randomTorchModel(1, 5));
    // A valid gain of 2.0 is loaded first, so the refused load can be shown not to overwrite it.
    good["model_data"]["makeup_gain"] = 2.0;
    load(*model, good.dump());
    auto bad = modelJson(randomTorchModel(1, 6));
    bad["model_data"]["makeup_gain"] = "loud";
    const auto before = fingerprintsOf(*model);
    // The type_error is expected before anything is applied, so the weights and the earlier gain
    // both stay.
    EXPECT_THROW(load(*model, bad.dump()), nlohmann::json::type_error);
    EXPECT_EQ(fingerprintsOf(*model), before);
    EXPECT_EQ(model->getMetadata().makeupGain, 2.0f);
}
