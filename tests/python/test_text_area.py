"""TextArea through the binding: its text, cursor, wrapping and bad input."""

from vellum import TextArea


class TestTextArea:
    def test_text_lines_and_cursor(self):
        area = TextArea()
        seen = []
        area.on_text_changed(seen.append)
        area.setText("one\r\ntwo\nthree")
        assert area.getText() == "one\ntwo\nthree" and area.getLineCount() == 3
        area.setText("one\ntwo\nthree")  # the same text: no report
        area.setCursorPosition(1, 99)
        assert area.getCursorPosition() == (1, 3)
        area.insertText("X\nY")
        assert area.getText() == "one\ntwoX\nY\nthree"
        assert area.getCursorPosition() == (2, 1)
        assert seen == ["one\ntwo\nthree", "one\ntwoX\nY\nthree"]
        area.setCursorPosition(-5, -5)
        assert area.getCursorPosition() == (0, 0)

    def test_word_wrap_flag(self):
        area = TextArea()
        assert area.getWordWrap()
        area.setWordWrap(False)
        assert not area.getWordWrap()
