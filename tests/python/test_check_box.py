"""CheckBox through the binding: its state and listeners."""

from vellum import CheckBox


class TestCheckBox:
    def test_set_checked_reports_changes_only(self):
        box = CheckBox("Keep")
        seen = []
        box.on_checked_changed(seen.append)
        box.setChecked(True)
        box.setChecked(True)
        box.setChecked(False)
        assert seen == [True, False]
        assert box.getText() == "Keep" and not box.isChecked()
        size = box.getMinimumSize()
        assert (size.width, size.height) == (8, 1)
