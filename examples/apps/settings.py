"""A settings form in three sections, in a window that stays centred.

    PYTHONPATH=build/python python3 examples/apps/settings.py
"""

import vellum


class SettingsApp:
    def __init__(self, tui):
        self.tui = tui
        self.keep = []
        self.window = vellum.Window()
        self.window.setTitle("Settings")
        self.window.setGeometry(vellum.Rect(0, 0, 50, 19))
        self.form = vellum.GridLayoutWidget(self.window)
        self.form.setColumns(["auto", "1fr"])
        self.form.setPadding(1, 2, 0, 2)
        self.form.setGeometry(vellum.Rect(0, 0, 50, 18))
        self.row = 0
        self.section("General")
        self.name = self.field("Name", vellum.LineTextInput())
        self.startup = self.field("", vellum.CheckBox("Open at login"))
        self.section("Appearance")
        self.group = vellum.RadioButtonGroup()
        self.themes = [self.field("Theme" if i == 0 else "", vellum.RadioButton(t))
                       for i, t in enumerate(["Dark", "Light"])]
        for i, button in enumerate(self.themes):
            self.group.addButton(button, i)
        self.themes[0].setChecked(True)
        self.section("Network")
        self.proxy = self.field("Proxy", vellum.LineTextInput())
        self.offline = self.field("", vellum.CheckBox("Work offline"))
        self.save = vellum.Button("Save")
        self.form.addWidget(self.save, 1, self.row + 1)
        self.save.on_click(self.saved)
        self.form.show()
        self.window.setCentered(True)
        self.window.on_close(tui.quit)
        self.window.show()

    def section(self, title):
        heading = vellum.Label(title)
        heading.setTextColor(vellum.Color(255, 200, 80))
        self.form.addWidget(heading, 0, self.row, 2)
        self.keep.append(heading)
        self.row += 1

    def field(self, name, widget):
        label = vellum.Label(name)
        self.form.addWidget(label, 0, self.row)
        self.form.addWidget(widget, 1, self.row)
        self.keep += [label, widget]
        self.row += 1
        return widget

    def saved(self):
        self.window.setTitle("Saved: %s" % (self.name.getText() or "(no name)"))


def main():
    tui = vellum.Tui(efficient=True, debugWindow=False, statisticsOverlay=False)
    tui.init()
    try:
        app = SettingsApp(tui)  # noqa: F841
        tui.loop()
    finally:
        tui.deinit()


if __name__ == "__main__":
    main()
