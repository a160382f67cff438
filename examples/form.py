"""A form: labels, text inputs, radio buttons and a button that reads them.

    PYTHONPATH=build/python python3 examples/form.py

Click a field to give it the keyboard focus, type, pick a plan and press
Submit. Quit with the Quit button or Ctrl+C.
"""

import vellum
from vellum import Color, Rect, Size, SizePolicy

PLANS = ["Free", "Pro", "Team"]


def main() -> None:
    # Text as wide as the terminal draws it (accented letters, box drawing).
    vellum.setWidthRule(vellum.WidthRule.Unicode)
    tui = vellum.Tui(efficient=True, debugWindow=False, statisticsOverlay=False)
    tui.init()
    try:
        keep = []  # the widgets live as long as their Python objects

        def add(widget, height=1):
            """Puts a widget on the next row of the form, as wide as the form."""
            widget.setGeometry(Rect(0, 0, 1, height))
            widget.setHorizontalSizePolicy(SizePolicy.Expanding)
            widget.show()
            keep.append(widget)
            return widget

        window = vellum.Window()
        window.setTitle("Sign up")
        window.setGeometry(Rect(0, 0, 30, 21))
        fill = vellum.MaximizeContainerWidget(window)
        margin = vellum.MarginContainerWidget(fill)
        margin.setMargin(1, 1, 0, 1)  # top, right, bottom, left
        form = vellum.VerticalLayoutWidget(margin)

        add(vellum.Label("Name", form))
        name = add(vellum.LineTextInput(form))
        add(vellum.Label("E-mail", form))
        email = add(vellum.LineTextInput(form))
        add(vellum.Label("Plan", form))
        group = vellum.RadioButtonGroup()  # not a widget: it only unchecks the others
        for index, plan in enumerate(PLANS):
            group.addButton(add(vellum.RadioButton(plan, form)), index)
        keep[-len(PLANS)].setChecked(True)
        add(vellum.Widget(form))  # an empty row

        submit = add(vellum.Button("Submit", form))
        submit.setMinimumSize(Size(-1, 1))
        submit.setHorizontalSizePolicy(SizePolicy.Shrink)
        summary = add(vellum.Label("", form), height=4)
        summary.setTextColor(Color(150, 220, 150))
        summary.setWordWrap(True)

        def on_submit():
            plan = group.getCheckedButton()
            summary.setText(f"Name: {name.getText()}\nE-mail: {email.getText()}\n"
                            f"Plan: {plan.getText() if plan else '-'}")

        submit.on_click(on_submit)
        quit_button = add(vellum.Button("Quit", form))
        quit_button.setMinimumSize(Size(-1, 1))
        quit_button.setHorizontalSizePolicy(SizePolicy.Shrink)
        quit_button.on_click(tui.quit)

        for widget in (fill, margin, form, window):
            widget.show()
        tui.focusWidget(name)  # typing goes to the name field first
        tui.loop()
    finally:
        tui.deinit()


if __name__ == "__main__":
    main()
