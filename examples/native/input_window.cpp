/*
 * Wires the input widgets to two labels through listeners set up once in the constructor. Typing
 * rewrites the echo label, and a radio button that becomes checked writes its own text into the
 * choice label.
 */
#include "examples/native/input_window.h"

#include <functional>
#include <string>

#include "core/color.h"
#include "core/rect.h"
#include "examples/native/whole_characters.h"

namespace vellum::demo {

InputWindow::InputWindow() {
    setTitle("Input");
    // Children sit in the client area below the title bar; they are placed
    // for a window 20 columns wide.
    input_.setGeometry(Rect(1, 0, 18, 1));
    input_.addEventListener("textChanged",
                            LineTextInput::TextChangedCallback([this](const std::string& text) {
                                // The field can report text that ends mid-character, so only
                                // complete UTF-8 sequences reach the label.
                                echo_.setText("Echo: " + wholeCharacters(text));
                            }));
    input_.show();

    echo_.setWordWrap(false);
    echo_.setTextColor(Color(240, 240, 160));
    echo_.setGeometry(Rect(1, 1, 18, 1));
    echo_.show();

    int16_t row = 3;
    int id = 0;
    // The options take rows 3, 4 and 5 with group ids 0, 1 and 2; row is left at 6 for the choice
    // label.
    for (RadioButton* option : {&small_, &medium_, &large_}) {
        option->setGeometry(Rect(1, row++, 18, 1));
        option->addEventListener("checkedChanged",
                                 RadioButton::CheckedChangedCallback([this, option](bool checked) {
                                     // Ignores the button being unchecked, so only the newly
                                     // chosen one writes the label.
                                     if (checked) choice_.setText("Chosen: " + option->getText());
                                 }));
        sizes_.addButton(option, id++);
        option->show();
    }
    medium_.setChecked(true);

    choice_.setWordWrap(false);
    choice_.setTextColor(Color(160, 220, 255));
    choice_.setGeometry(Rect(1, row, 18, 1));
    choice_.show();
}

}  // namespace vellum::demo
