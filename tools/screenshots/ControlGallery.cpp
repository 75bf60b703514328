// Pictures of every control painted off-screen, for people to look at: the panel with its knobs and
// switches at three settings, and a sheet of the small knobs, buttons and the value bubble.
#include "ControlGallery.h"

#include "PngFile.h"
#include "ui/CustomRotaryKnob.h"
#include "ui/EditorLookAndFeels.h"
#include "ui/FilmstripButton.h"
#include "ui/FilmstripSlider.h"

#include "VOR38Pictures.h"

#include <memory>
#include <vector>

namespace
{
// The editor places the panel picture at (400, 300) of its layout space.
constexpr int panelX = 400, panelY = 300;

// ImageCache hands back a shared image; panelWithControls copies it before drawing so the cached
// pixels stay untouched.
juce::Image picture(const char* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}

void paintAt(juce::Graphics& g, juce::Component& c, int x, int y)
{
    // The saved state restores the origin afterwards, so each call's offset is relative to the
    // picture's own corner.
    juce::Graphics::ScopedSaveState state(g);
    g.setOrigin(x, y);
    // The component is painted directly, without being added to a parent; true ignores its alpha
    // level.
    c.paintEntireComponent(g, true);
}

// A pointer event at `position` in the component's own coordinates, as a hover or press delivers it.
juce::MouseEvent pointerEvent(juce::Component& component, juce::Point<float> position,
                              juce::ModifierKeys mods, int clicks, juce::Point<float> downAt)
{
    // One timestamp serves as both event and press time, the event and original component are the
    // same, and the event is marked as not dragged.
    const auto now = juce::Time::getCurrentTime();
    return {juce::Desktop::getInstance().getMainMouseSource(),
            position,
            mods,
            juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation,
            juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY,
            &component,
            &component,
            now,
            downAt,
            now,
            clicks,
            false};
}

struct PanelSettings
{
    // drive and tone must fall within the 0 to 1 and -10 to 10 ranges set on the knobs below.
    double drive, tone;
    bool clean, zener, active;
};

juce::Image panelWithControls(const PanelSettings& s)
{
    auto panel =
        picture(VOR38Pictures::panelBackground_png, VOR38Pictures::panelBackground_pngSize).createCopy();
    juce::Graphics g(panel);

    FilmstripSlider drive(picture(VOR38Pictures::driveKnobStrip_png, VOR38Pictures::driveKnobStrip_pngSize),
                          128);
    drive.setRange(0.0, 1.0, 0.001);
    drive.setValue(s.drive, juce::dontSendNotification);
    // Control positions are in layout space, so the panel origin is subtracted: the drive knob at
    // (856, 708) lands at (456, 408) in the picture.
    paintAt(g, drive, 856 - panelX, 708 - panelY);

    FilmstripSlider tone(picture(VOR38Pictures::toneKnobStrip_png, VOR38Pictures::toneKnobStrip_pngSize),
                         128);
    tone.setRange(-10.0, 10.0, 0.01);
    tone.setValue(s.tone, juce::dontSendNotification);
    paintAt(g, tone, 876 - panelX, 1510 - panelY);

    FilmstripButton modelType(
        picture(VOR38Pictures::modelTypeSwitchStrip_png, VOR38Pictures::modelTypeSwitchStrip_pngSize));
    modelType.setToggleState(s.clean, juce::dontSendNotification);
    paintAt(g, modelType, 546 - panelX, 1244 - panelY);

    FilmstripButton zMode(
        picture(VOR38Pictures::zModeSwitchStrip_png, VOR38Pictures::zModeSwitchStrip_pngSize));
    zMode.setToggleState(s.zener, juce::dontSendNotification);
    paintAt(g, zMode, 1467 - panelX, 1232 - panelY);

    FilmstripButton power(picture(VOR38Pictures::powerLampStrip_png, VOR38Pictures::powerLampStrip_pngSize));
    power.setToggleState(s.active, juce::dontSendNotification);
    paintAt(g, power, 1521 - panelX, 1706 - panelY);
    return panel;
}

void writeSmallControls(const juce::File& folder)
{
    // The sheet only references its children; parts owns them and keeps them alive until the
    // picture is written.
    juce::Component sheet;
    sheet.setSize(1700, 900);
    std::vector<std::unique_ptr<juce::Component>> parts;
    // Returns the placed component, so callers can still send it events after ownership has moved
    // into parts.
    auto place = [&](std::unique_ptr<juce::Component> c, int x, int y) -> juce::Component&
    {
        c->setTopLeftPosition(x, y);
        sheet.addAndMakeVisible(*c);
        parts.push_back(std::move(c));
        return *parts.back();
    };

    struct KnobSetting
    {
        int style;
        double minimum, maximum, value;
    };
    const KnobSetting knobs[] = {{0, 0.0, 100.0, 57.0},
                                 {0, 20.0, 500.0, 250.0},
                                 {1, 8000.0, 20000.0, 12000.0},
                                 {2, -10.0, 10.0, -3.5},
                                 {2, -10.0, 10.0, 4.0}};
    // Two identical rows of the five knobs: knob i of row r sits at (40 + 280i, 40 + 280r), so the
    // last one spans 1160 to 1400 across and 320 to 560 down.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i)
        {
            auto knob = std::make_unique<CustomRotaryKnob>();
            knob->setSize(240, 240);
            knob->setRange(knobs[i].minimum, knobs[i].maximum);
            knob->setValue(knobs[i].value, juce::dontSendNotification);
            knob->arcStyle = knobs[i].style;
            auto& placed = place(std::move(knob), 40 + i * 280, 40 + row * 280);
            // Only the second row gets a mouse-enter at its centre, showing each knob hovered
            // beside its plain copy.
            if (row == 1)
            {
                const juce::Point<float> inside{120.0f, 120.0f};
                placed.mouseEnter(pointerEvent(placed, inside, {}, 0, inside));
            }
        }

    // Static so they outlive parts; as ordinary locals declared after it, they would be destroyed
    // before the buttons that use them.
    static LargeButtonLookAndFeel large;
    static PresetNavButtonLookAndFeel presetNavigation;
    static ABButtonLookAndFeel abCompare;
    static AutoGainButtonLookAndFeel autoGain;
    struct ButtonSetting
    {
        const char* text;
        juce::LookAndFeel* lookAndFeel;
        int width, height;
        juce::Button::ButtonState state;
    };
    const ButtonSetting buttons[] = {{"<", &presetNavigation, 120, 160, juce::Button::buttonNormal},
                                     {">", &presetNavigation, 120, 160, juce::Button::buttonDown},
                                     {"A", &abCompare, 120, 160, juce::Button::buttonNormal},
                                     {"B", &abCompare, 120, 160, juce::Button::buttonDown},
                                     {"INFO", &large, 200, 80, juce::Button::buttonNormal},
                                     {"BYPASS", &large, 200, 80, juce::Button::buttonDown}};
    int x = 40;
    for (const auto& b : buttons)
    {
        auto button = std::make_unique<juce::TextButton>(b.text);
        button->setLookAndFeel(b.lookAndFeel);
        button->setSize(b.width, b.height);
        button->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        button->setState(b.state);
        place(std::move(button), x, 620);
        // Buttons advance by their width plus 30: x goes 40, 190, 340, 490, 640, 870 and ends at
        // 1100, where the toggles start.
        x += b.width + 30;
    }
    for (const auto on : {true, false})
    {
        auto toggle = std::make_unique<juce::ToggleButton>("AG");
        toggle->setLookAndFeel(&autoGain);
        toggle->setSize(137, 115);
        toggle->setToggleState(on, juce::dontSendNotification);
        place(std::move(toggle), x, 640);
        // The two toggles sit at 1100 and 1267, on for the first and off for the second.
        x += 167;
    }

    // Placed near the sheet's bottom-right corner for the value bubble; its formatter gives the
    // value one decimal place, so 0.5 reads 0.5.
    auto knob = std::make_unique<FilmstripSlider>(juce::Image(), 128);
    knob->setSize(60, 60);
    knob->setRange(0.0, 1.0, 0.001);
    knob->setValue(0.5, juce::dontSendNotification);
    knob->textFormatter = [](double v) { return juce::String(v, 1); };
    auto& bubbleOwner = place(std::move(knob), 1500, 780);
    const juce::Point<float> inside{30.0f, 30.0f};
    bubbleOwner.mouseDown(
        pointerEvent(bubbleOwner, inside, juce::ModifierKeys::leftButtonModifier, 1, inside));
    // Lets queued messages run for 300 ms after the press, so whatever it set in motion shows
    // before the sheet is painted.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(300);

    // Starts cleared, then is filled dark grey, so the controls are seen against an opaque
    // background.
    juce::Image image(juce::Image::ARGB, sheet.getWidth(), sheet.getHeight(), true);
    {
        juce::Graphics g(image);
        g.fillAll(juce::Colour(0xff1a1a1a));
        sheet.paintEntireComponent(g, true);
    }
    writePng(image, folder.getChildFile("gallery-small-controls.png"));

    // Releasing the press and detaching the look-and-feels after the picture is taken leaves the
    // knob and buttons plain before parts destroys them.
    bubbleOwner.mouseUp(pointerEvent(bubbleOwner, inside, {}, 1, inside));
    for (auto& part : parts)
        if (auto* button = dynamic_cast<juce::Button*>(part.get()))
            button->setLookAndFeel(nullptr);
}
} // namespace

void writeControlGallery(const juce::File& folder)
{
    // Three panel pictures, then the sheet of small controls; each file is replaced if it already
    // exists.
    writePng(panelWithControls({0.1, 0.0, true, false, true}),
             folder.getChildFile("gallery-panel-defaults.png"));
    writePng(panelWithControls({1.0, -10.0, false, true, false}),
             folder.getChildFile("gallery-panel-other-extremes.png"));
    writePng(panelWithControls({0.0, 10.0, false, false, true}),
             folder.getChildFile("gallery-panel-extremes.png"));
    writeSmallControls(folder);
}
