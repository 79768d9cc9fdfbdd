#include "ui/DialogLook.h"

#include "ui/AppTypography.h"
#include "ui/MIDIPalette.h"
#include "ui/SymbolIcons.h"

namespace torvane {
namespace {

class DialogLook final : public juce::LookAndFeel_V4 {
public:
    DialogLook() {
        // Text that JUCE's own components set in the default face (the buttons, the file list, the
        // name and path boxes) is in the application's face too.
        const auto& registration = AppTypography::registration();
        if (registration.available) {
            setDefaultSansSerifTypeface(registration.registeredFaces.at(AppTypography::Face::regular).typeface);
        }
    }

    juce::Font getAlertWindowTitleFont() override { return AppTypography::font(15.0f, FontWeight::bold).font(); }
    juce::Font getAlertWindowMessageFont() override { return AppTypography::font(13.0f, FontWeight::regular).font(); }
    juce::Font getAlertWindowFont() override { return AppTypography::font(13.0f, FontWeight::regular).font(); }

    // JUCE's icon fills the left of the alert, cut off at its top and left edges, and runs under
    // the pop-up and the text field: a small one in the corner instead.
    void drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                      juce::TextLayout& textLayout) override {
        const auto bounds = alert.getLocalBounds().toFloat();
        g.setColour(alert.findColour(juce::AlertWindow::backgroundColourId));
        g.fillRoundedRectangle(bounds, 6.0f);
        g.setColour(alert.findColour(juce::AlertWindow::outlineColourId));
        g.drawRoundedRectangle(bounds.reduced(0.5f), 6.0f, 1.0f);
        const int iconColumn = alert.getAlertType() == juce::MessageBoxIconType::NoIcon ? 0 : 80;
        const auto icon = juce::Rectangle<float>(28.0f, static_cast<float>(textArea.getY()) + 8.0f, 30.0f, 30.0f);
        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon) {
            SymbolIcons::draw(g, "exclamationmark.triangle.fill", icon, MIDIPalette::amber());
        } else if (iconColumn > 0) {
            g.setColour(MIDIPalette::green086());
            g.fillEllipse(icon);
            g.setColour(MIDIPalette::dark035());
            AppTypography::font(20.0f, FontWeight::bold).drawText(g, "i", icon, juce::Justification::centred);
        }
        textLayout.draw(g, textArea.withTrimmedLeft(iconColumn).toFloat());
    }

    // The alerts JUCE makes for a dialog in this look (the question before a file is replaced)
    // are in it too; JUCE lays them out again for it.
    juce::AlertWindow* createAlertWindow(const juce::String& title, const juce::String& message, const juce::String& button1,
                                         const juce::String& button2, const juce::String& button3,
                                         juce::MessageBoxIconType iconType, int numButtons,
                                         juce::Component* associatedComponent) override {
        auto* alert = juce::LookAndFeel_V4::createAlertWindow(title, message, button1, button2, button3, iconType, numButtons,
                                                              associatedComponent);
        alert->setLookAndFeel(this);
        return alert;
    }

    // The save dialog's title, in the alerts' type.
    juce::AttributedString createFileChooserHeaderText(const juce::String& title, const juce::String& instructions) override {
        juce::AttributedString text;
        text.setJustification(juce::Justification::centred);
        const auto colour = findColour(juce::FileChooserDialogBox::titleTextColourId);
        text.append(title + "\n\n", getAlertWindowTitleFont(), colour);
        text.append(instructions, getAlertWindowMessageFont(), colour);
        return text;
    }
};

} // namespace

juce::LookAndFeel& dialogLook() {
    static DialogLook look;
    return look;
}

} // namespace torvane
