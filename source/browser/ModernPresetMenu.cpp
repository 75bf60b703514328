#include "browser/ModernPresetMenu.h"

#include "browser/PresetMenuShapes.h"

#include <algorithm>

namespace
{
constexpr int scrollBarWidth = 12;
constexpr int scrollBarTop = 41;
constexpr int scrollBarShare = 10; // columns the rows give up while the scroll bar shows
constexpr int subMenuGap = 5;

const juce::Colour accent(0xffff9944);
constexpr HeartShape menuHeart{7.2f, 2.7f, 1.8f, 4.5f, 8.1f};

juce::Colour white(juce::uint8 alpha)
{
    return juce::Colours::white.withAlpha(alpha);
}

void hideFromDesktop(juce::Component& window)
{
    if (window.isVisible())
    {
        window.setVisible(false);
        window.removeFromDesktop();
    }
}
} // namespace

ModernPresetMenu::ModernPresetMenu()
{
    setWantsKeyboardFocus(true);
    setMouseClickGrabsKeyboardFocus(true);
    setInterceptsMouseClicks(true, true);
    setAlwaysOnTop(true);

    subMenu = std::make_unique<PresetSubMenu>();
    subMenu->onBack = [this] { returnFromSubMenu(); };
    subMenu->onCloseAll = [this] { closeAll(); };

    scrollBar.setAutoHide(false);
    scrollBar.addListener(this);
    scrollBar.setColour(juce::ScrollBar::backgroundColourId, juce::Colour(0x801a1a1a));
    scrollBar.setColour(juce::ScrollBar::thumbColourId, white(0xb2));
    scrollBar.setColour(juce::ScrollBar::trackColourId, juce::Colour(0xcc2a2a2a));
    scrollBar.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible(scrollBar);
}

ModernPresetMenu::~ModernPresetMenu()
{
    scrollBar.removeListener(this);
}

void ModernPresetMenu::setOnPresetSelected(std::function<void(int)> callback)
{
    onPresetSelected = std::move(callback);
    if (subMenu == nullptr)
        return;

    subMenu->onPresetSelected = [this](int presetNumber)
    {
        if (onPresetSelected)
            onPresetSelected(presetNumber);
        closeSubMenu();
        closeAll();
    };
}

void ModernPresetMenu::setCategories(std::vector<CategoryItem> list, int currentPreset)
{
    categories = std::move(list);
    currentPresetIndex = currentPreset;

    const auto height = juce::jmin(maxHeight, headerHeight + 2 * listMargin + rowHeight * rowCount());
    setBounds(getX(), getY(), menuWidth, height);

    contentHeight = rowHeight * rowCount();
    hoveredIndex = -1;
    selectedIndex = -1;
    expandedIndex = -1;
    scrollOffset = 0;
    updateScrollBar();
    repaint();
}

void ModernPresetMenu::autoExpandCurrentCategory()
{
    const auto found = std::find_if(categories.begin(), categories.end(),
                                    [this](const CategoryItem& row)
                                    { return row.presetIndices.contains(currentPresetIndex); });
    if (found == categories.end())
        return;

    const auto row = static_cast<int>(std::distance(categories.begin(), found));
    selectedIndex = row;
    hoveredIndex = -1;
    scrollRowIntoView(row);

    juce::Component::SafePointer<ModernPresetMenu> safeThis(this);
    juce::MessageManager::callAsync(
        [safeThis, row]
        {
            if (safeThis == nullptr || !safeThis->isVisible())
                return;
            safeThis->showSubMenu(row);
            if (safeThis->subMenu->isVisible())
                safeThis->subMenu->grabKeyboardFocus();
        });
    repaint();
}

int ModernPresetMenu::rowAt(int y) const
{
    if (y < headerHeight)
        return -1;
    const auto row = (y - headerHeight + scrollOffset) / rowHeight;
    return row < rowCount() ? row : -1;
}

bool ModernPresetMenu::holdsPresets(int row) const
{
    return isRow(row) && !categories[static_cast<size_t>(row)].presetIndices.isEmpty();
}

int ModernPresetMenu::contentWidth() const
{
    return scrollBar.isVisible() ? getWidth() - juce::jmin(scrollBarShare, getWidth()) : getWidth();
}

void ModernPresetMenu::scrollRowIntoView(int row)
{
    const auto top = rowHeight * row;
    const auto visible = visibleHeight();
    const auto previous = scrollOffset;
    if (top - scrollOffset < 0)
        scrollOffset = top;
    else if (top - scrollOffset + rowHeight > visible)
        scrollOffset = top + rowHeight - visible;

    if (scrollOffset != previous)
    {
        scrollBar.setCurrentRangeStart(static_cast<double>(scrollOffset), juce::dontSendNotification);
        repaint();
    }
}

void ModernPresetMenu::updateScrollBar()
{
    contentHeight = rowHeight * rowCount();
    const auto visible = visibleHeight();
    if (contentHeight > visible)
    {
        scrollBar.setVisible(true);
        scrollBar.setBounds(getWidth() - scrollBarWidth, scrollBarTop, scrollBarWidth,
                            juce::jmax(visible, 10) - 10);
        scrollBar.setRangeLimits(0.0, static_cast<double>(contentHeight), juce::dontSendNotification);
        scrollBar.setCurrentRange(static_cast<double>(scrollOffset), static_cast<double>(visible),
                                  juce::dontSendNotification);
    }
    else
    {
        scrollBar.setVisible(false);
        scrollOffset = 0;
    }
}

void ModernPresetMenu::resized()
{
    updateScrollBar();
}

void ModernPresetMenu::scrollBarMoved(juce::ScrollBar* bar, double newRangeStart)
{
    if (bar != &scrollBar)
        return;
    scrollOffset = juce::roundToInt(newRangeStart);
    repaint();
}

void ModernPresetMenu::closeSubMenu()
{
    if (subMenu != nullptr)
        hideFromDesktop(*subMenu);
    expandedIndex = -1;
    repaint();
}

void ModernPresetMenu::closeAll()
{
    if (onClose)
        onClose();
}

void ModernPresetMenu::returnFromSubMenu()
{
    const auto openRow = expandedIndex;
    closeSubMenu();
    grabKeyboardFocus();
    if (isRow(openRow))
    {
        selectedIndex = openRow;
        hoveredIndex = -1;
        // The pointer may still rest on another row; its next small move must not take the selection.
        keyboardNavigation = true;
        repaint();
    }
}

void ModernPresetMenu::showSubMenu(int row)
{
    if (!isRow(row))
        return;

    if (row != expandedIndex)
        closeSubMenu();
    expandedIndex = row;

    const auto& category = categories[static_cast<size_t>(row)];
    std::vector<PresetSubMenu::MenuItem> items;
    items.reserve(static_cast<size_t>(category.presetNames.size()));
    for (int k = 0; k < category.presetNames.size(); ++k)
    {
        PresetSubMenu::MenuItem item;
        item.name = category.presetNames[k];
        item.presetIndex = category.presetIndices[k];
        item.isCurrent = item.presetIndex == currentPresetIndex;
        item.file = k < category.presetFiles.size() ? category.presetFiles[k] : juce::File();
        item.favourite = favoritesManager != nullptr && item.file != juce::File() &&
                         favoritesManager->isFavorite(item.file);
        items.push_back(std::move(item));
    }
    subMenu->setItems(std::move(items));

    if (isShowing())
    {
        positionSubMenu(row);
        return;
    }

    juce::Component::SafePointer<ModernPresetMenu> safeThis(this);
    juce::MessageManager::callAsync(
        [safeThis, row]
        {
            if (safeThis != nullptr && safeThis->isVisible() && safeThis->expandedIndex == row)
                safeThis->positionSubMenu(row);
        });
}

void ModernPresetMenu::positionSubMenu(int row)
{
    if (!isRow(row) || subMenu == nullptr)
        return;

    const auto rowArea = localAreaToGlobal(
        juce::Rectangle<int>(0, headerHeight + rowHeight * row - scrollOffset, getWidth(), rowHeight));
    if (!subMenu->isOnDesktop())
        subMenu->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    subMenu->setVisible(true);
    subMenu->setBounds(rowArea.getRight() + subMenuGap, rowArea.getY() - subMenu->listMargin,
                       subMenu->getWidth(), subMenu->getHeight());
    subMenu->toFront(false);
    subMenu->setAlwaysOnTop(true);
    repaint();
}

void ModernPresetMenu::mouseMove(const juce::MouseEvent& e)
{
    if (keyboardNavigation)
    {
        keyboardNavigation = false;
        return;
    }

    if (const auto row = rowAt(e.y); row != hoveredIndex)
    {
        hoveredIndex = row;
        selectedIndex = -1;
        repaint();
    }
}

void ModernPresetMenu::mouseEnter(const juce::MouseEvent& e)
{
    if (const auto row = rowAt(e.y); row >= 0)
    {
        hoveredIndex = row;
        selectedIndex = -1;
        repaint();
    }
}

void ModernPresetMenu::mouseExit(const juce::MouseEvent&)
{
    hoveredIndex = -1;
    if (selectedIndex < 0)
        repaint();
}

void ModernPresetMenu::mouseDown(const juce::MouseEvent& e)
{
    const auto row = rowAt(e.y);
    if (row < 0)
    {
        closeSubMenu();
        closeAll();
        return;
    }
    if (holdsPresets(row))
        showSubMenu(row);
}

void ModernPresetMenu::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const auto visible = visibleHeight();
    if (contentHeight <= visible)
        return;

    if (const auto offset = wheelScrollOffset(scrollOffset, contentHeight, visible, wheel.deltaY);
        offset != scrollOffset)
    {
        scrollOffset = offset;
        scrollBar.setCurrentRangeStart(static_cast<double>(scrollOffset), juce::dontSendNotification);
        repaint();
    }
}

bool ModernPresetMenu::keyPressed(const juce::KeyPress& key)
{
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    if (key.isKeyCode(juce::KeyPress::upKey))
    {
        if (selectedIndex < 0)
            selectedIndex = juce::jmax(hoveredIndex, 0);
        if (selectedIndex != 0)
        {
            --selectedIndex;
            hoveredIndex = -1;
            scrollRowIntoView(selectedIndex);
            repaint();
        }
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::downKey))
    {
        if (selectedIndex < 0)
            selectedIndex = hoveredIndex;
        if (selectedIndex >= 0 && selectedIndex <= rowCount() - 2)
        {
            ++selectedIndex;
            hoveredIndex = -1;
            scrollRowIntoView(selectedIndex);
            repaint();
        }
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::rightKey))
    {
        const auto row = selectedIndex >= 0 ? selectedIndex : hoveredIndex;
        if (!holdsPresets(row))
            return true;
        // A row that is open already keeps its list; the key then only moves into it.
        if (row != expandedIndex || !subMenu->isVisible())
            showSubMenu(row);
        if (subMenu->isVisible())
            subMenu->grabKeyboardFocus();
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::leftKey))
        return true;
    if (key.isKeyCode(juce::KeyPress::escapeKey))
    {
        closeSubMenu();
        closeAll();
        return true;
    }
    return false;
}

void ModernPresetMenu::focusGained(FocusChangeType)
{
    if (selectedIndex < 0 && rowCount() > 0)
    {
        selectedIndex = 0;
        hoveredIndex = -1;
    }
    repaint();
}

void ModernPresetMenu::focusLost(FocusChangeType)
{
    repaint();
}

void ModernPresetMenu::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const auto contentW = contentWidth();
    const auto wc = static_cast<float>(contentW);

    for (int i = 20; i >= 0; --i)
    {
        const auto spread = static_cast<float>(i);
        const auto fade = 1.0f - spread / 20.0f;
        g.setColour(juce::Colours::black.withAlpha(0.35f * fade * fade));
        g.fillRoundedRectangle(-spread, -spread, w + 2.0f * spread, h + 2.0f * spread, 8.0f);
    }

    g.setColour(juce::Colour(0xff1f1f1f));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 8.0f);

    // A fixed seed draws the same grain on every paint.
    juce::Random grain(42);
    for (int i = 0; i < 300; ++i)
    {
        const auto x = grain.nextFloat() * wc;
        const auto y = grain.nextFloat() * h;
        const auto alpha = grain.nextFloat() * 0.09f;
        g.setColour(juce::Colours::white.withAlpha(alpha));
        g.fillEllipse(x, y, 1.0f, 1.0f);
    }

    paintHeader(g, w, juce::jmin(h, static_cast<float>(headerHeight)));

    const juce::Graphics::ScopedSaveState clip(g);
    g.reduceClipRegion(0, headerHeight, contentW, juce::jmax(getHeight() - headerHeight, 0));
    for (int row = 0; row < rowCount(); ++row)
    {
        const auto y = headerHeight + rowHeight * row - scrollOffset;
        if (y + rowHeight <= headerHeight || y >= getHeight())
            continue;
        paintRow(g, row, contentW);
    }
}

void ModernPresetMenu::paintHeader(juce::Graphics& g, float w, float headerH)
{
    g.setColour(juce::Colour(0xff151515));
    g.fillRect(0.0f, 0.0f, w, headerH);
    g.setColour(white(0x1a));
    g.fillRect(0.0f, headerH - 1.0f, w, 1.0f);

    // A three-by-three grid of dots.
    g.setColour(white(0xb2));
    for (const auto y : {12.0f, 16.5f, 21.0f})
        for (const auto x : {15.0f, 19.5f, 24.0f})
            g.fillRoundedRectangle(x, y, 3.0f, 3.0f, 1.0f);

    g.setColour(juce::Colours::white);
    g.setFont(font.withHeight(16.0f).boldened());
    g.drawText("CATEGORIES", juce::Rectangle<float>(35.0f, 0.0f, juce::jmax(w - 35.0f, 0.0f), headerH),
               juce::Justification::centredLeft, true);
}

void ModernPresetMenu::paintRow(juce::Graphics& g, int row, int contentW)
{
    const auto& category = categories[static_cast<size_t>(row)];
    const auto wc = static_cast<float>(contentW);
    const auto y = static_cast<float>(headerHeight + rowHeight * row - scrollOffset);
    const auto rowH = static_cast<float>(rowHeight);
    const auto m = y + rowH / 2.0f;
    const auto highlighted = selectedIndex >= 0 ? selectedIndex : hoveredIndex;
    const bool active = row == highlighted || row == expandedIndex;

    if (active)
    {
        g.setGradientFill(
            juce::ColourGradient(juce::Colour(0xff2d2d2d), 0.0f, y, juce::Colour(0xff252525), wc, y, false));
        g.fillRect(0.0f, y, wc, rowH);
        if (row == expandedIndex)
        {
            g.setColour(accent);
            g.fillRect(0.0f, y, juce::jmin(3.0f, wc), rowH);
        }
    }

    if (category.name == "Favorites")
    {
        g.setColour(juce::Colour(active ? 0xffff6b6b : 0xd9ff6b6b));
        g.fillPath(menuHeart.at(25.0f, m));
    }
    else
    {
        g.setColour(white(active ? 0xe6 : 0x80));
        g.fillRoundedRectangle(18.0f, m - 4.0f, 14.0f, 10.0f, 2.0f);
        g.fillRoundedRectangle(18.0f, m - 6.0f, 5.6f, 4.0f, 2.0f);
    }

    g.setColour(active ? juce::Colours::white : white(0xbf));
    g.setFont(font.withHeight(15.0f).withExtraKerningFactor(0.05f));
    g.drawText(category.name, juce::Rectangle<float>(42.0f, y, juce::jmax(wc - 84.0f, 0.0f), rowH),
               juce::Justification::centredLeft, true);

    const auto c = juce::jmin(40.0f, wc);
    if (!category.presetIndices.isEmpty())
    {
        g.setColour(white(0x66));
        g.setFont(font.withHeight(13.0f));
        g.drawText(juce::String(category.presetIndices.size()),
                   juce::Rectangle<float>(wc - c - 20.0f, y, c, rowH), juce::Justification::centred, false);

        juce::Path chevron;
        chevron.startNewSubPath(wc - 23.0f, m - 3.0f);
        chevron.lineTo(wc - 20.0f, m);
        chevron.lineTo(wc - 23.0f, m + 3.0f);
        g.setColour(white(active ? 0xb2 : 0x4c));
        g.strokePath(chevron,
                     juce::PathStrokeType(1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    if (row < rowCount() - 1)
    {
        g.setColour(white(0x0d));
        g.fillRect(15.0f, y + 37.0f, juce::jmax(wc - c - 30.0f, 0.0f), 1.0f);
    }
}
