#pragma once

#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <unistd.h>

void ignoreXErrorsAsStandaloneAppsDo();

// A processor with its editor on the test display. Mouse and key events go through the window's
// peer, so they take the same road as a user's: hit testing, enter and exit, clicks, drags.
class EditorFixture : public ::testing::Test
{
public:
    using Editor = QuarvelAudioProcessorEditor;

    static void SetUpTestSuite()
    {
        // Settings and presets go to a home of this test process, never to the user's.
        home = juce::File::getSpecialLocation(juce::File::tempDirectory)
                   .getChildFile("vor38-editor-tests-" + juce::String(getpid()));
        home.createDirectory();
        setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv("XDG_CONFIG_HOME", home.getChildFile(".config").getFullPathName().toRawUTF8(), 1);
        ignoreXErrorsAsStandaloneAppsDo();
    }

    static void TearDownTestSuite() { home.deleteRecursively(); }

    void SetUp() override
    {
        settingsFile().deleteFile();
        processor = std::make_unique<QuarvelAudioProcessor>();
        // Far from every window, so the real pointer never enters one.
        juce::Desktop::setMousePosition({1900, 1060});
    }

    void TearDown() override
    {
        juce::ModifierKeys::currentModifiers = {};
        editor.reset();
        processor.reset();
    }

    static juce::File settingsFile() { return juce::File("~/.VOR38/VOR38.settings"); }

    static void writeSettings(const juce::String& key, const juce::var& value)
    {
        auto xml = juce::parseXML(settingsFile());
        if (xml == nullptr)
            xml = std::make_unique<juce::XmlElement>("PROPERTIES");
        auto* entry = xml->getChildByAttribute("name", key);
        if (entry == nullptr)
        {
            entry = xml->createNewChildElement("VALUE");
            entry->setAttribute("name", key);
        }
        entry->setAttribute("val", value.toString());
        settingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE(xml->writeTo(settingsFile()));
    }

    static juce::String storedSetting(const juce::String& key)
    {
        const auto xml = juce::parseXML(settingsFile());
        if (xml == nullptr)
            return {};
        const auto* entry = xml->getChildByAttribute("name", key);
        return entry != nullptr ? entry->getStringAttribute("val") : juce::String();
    }

    // Opens the editor as the host wrapper would; on the desktop when events will be sent to it.
    Editor& open(bool onDesktop = true)
    {
        editor = std::make_unique<Editor>(*processor);
        if (onDesktop)
        {
            editor->setTopLeftPosition(0, 0);
            editor->addToDesktop(0);
        }
        editor->setVisible(true);
        // The tests tick the editor themselves, so no tick can land between a step and its check.
        editor->stopTimer();
        return *editor;
    }

    void close() { editor.reset(); }

    template <typename ComponentType = juce::Component> ComponentType& child(const juce::String& id)
    {
        auto* c = dynamic_cast<ComponentType*>(editor->findChildWithID(id));
        if (c == nullptr)
            throw std::runtime_error(("no child " + id).toStdString());
        return *c;
    }

    template <typename ComponentType> ComponentType* findOnTopLevel()
    {
        for (auto* c : editor->getTopLevelComponent()->getChildren())
            if (auto* match = dynamic_cast<ComponentType*>(c))
                return match;
        return nullptr;
    }

    // The centre of a child in window pixels.
    juce::Point<float> centreOf(const juce::String& id)
    {
        return child(id).getBoundsInParent().toFloat().getCentre();
    }

    void moveTo(juce::Point<float> position) { send(position, juce::ModifierKeys()); }

    void press(juce::Point<float> position, juce::ModifierKeys extra = {})
    {
        send(position, extra.withFlags(juce::ModifierKeys::leftButtonModifier));
    }

    void dragTo(juce::Point<float> position) { press(position); }

    void release(juce::Point<float> position) { send(position, juce::ModifierKeys()); }

    // A press and release at one spot; clicks are spaced so that they never pair into a double-click.
    void click(juce::Point<float> position, juce::ModifierKeys extra = {})
    {
        eventTime += 1000;
        moveTo(position);
        press(position, extra);
        release(position);
        eventTime += 1000;
    }

    void doubleClick(juce::Point<float> position)
    {
        eventTime += 1000;
        moveTo(position);
        press(position);
        release(position);
        press(position);
        release(position);
        eventTime += 1000;
    }

    void pressKey(int keyCode) { editor->getPeer()->handleKeyPress(juce::KeyPress(keyCode)); }

    void tick() { editor->timerCallback(); }

    // Prepares the processor as a host does: rate and block size first, then prepareToPlay.
    void prepare(double sampleRate)
    {
        processor->setRateAndBufferSizeDetails(sampleRate, 256);
        processor->prepareToPlay(sampleRate, 256);
    }

    // Lets asynchronous updates (value notifications, deferred calls) run.
    static void pumpMessages(int milliseconds = 50)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
    }

    // Runs the message loop until the condition holds, for at most five seconds; true if it held.
    static bool pumpMessagesUntil(const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < 5000 && !condition(); waited += 20)
            pumpMessages(20);
        return condition();
    }

    // Writes a parameter as a host does: a real value, through the normalised one.
    void setFromHost(const char* id, float realValue)
    {
        auto* p = processor->apvts.getParameter(id);
        p->setValueNotifyingHost(p->convertTo0to1(realValue));
    }

    float parameter(const char* id)
    {
        auto* p = processor->apvts.getParameter(id);
        return p->convertFrom0to1(p->getValue());
    }

    juce::Image snapshot() { return editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f); }

    std::unique_ptr<QuarvelAudioProcessor> processor;
    std::unique_ptr<Editor> editor;

private:
    void send(juce::Point<float> position, juce::ModifierKeys mods)
    {
        // Events take their keyboard modifiers from the global state, and hover tests ask the real
        // pointer where it is; it is moved along while no button is down (a real pointer move
        // without the button would end a drag).
        juce::ModifierKeys::currentModifiers = mods;
        if (!mods.isAnyMouseButtonDown())
            juce::Desktop::setMousePosition(editor->localPointToGlobal(position).roundToInt());
        eventTime += 20;
        editor->getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                            juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation, eventTime);
    }

    juce::int64 eventTime = juce::Time::currentTimeMillis();
    static inline juce::File home;
};

// Records the gestures hosts see, in order: "+id" as one begins, "-id" as it ends.
struct Gestures : juce::AudioProcessorListener
{
    explicit Gestures(juce::AudioProcessor& p) : processor(p) { processor.addListener(this); }
    ~Gestures() override { processor.removeListener(this); }

    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        seen.add("+" + idOf(index));
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        seen.add("-" + idOf(index));
    }

    juce::String idOf(int index) const
    {
        return dynamic_cast<juce::AudioProcessorParameterWithID*>(processor.getParameters()[index])->paramID;
    }

    juce::String take()
    {
        const auto all = seen.joinIntoString(" ");
        seen.clear();
        return all;
    }

    juce::AudioProcessor& processor;
    juce::StringArray seen;
};

// Mean brightness (0..255) of a window area in a snapshot.
inline double meanBrightness(const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x, ++count)
            sum += image.getPixelAt(x, y).getBrightness() * 255.0;
    return count > 0 ? sum / count : 0.0;
}
