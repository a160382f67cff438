"""Module creation, registration order, enumerations, free functions, constants."""

import enum as enum_module
import glob
import os
import shutil
import subprocess
import sys

import pytest

import vellum


def test_docstring_and_flat_namespace():
    assert vellum.__doc__ == "Python bindings for Vellum TUI library"
    # The extension and the testing helpers are the package's only modules;
    # every engine name sits at the top.
    modules = {name for name, value in vars(vellum).items() if type(value).__name__ == "module"}
    assert modules <= {"_vellum", "testing"}


def test_package_re_exports_the_extension_under_its_own_name():
    extension = vellum._vellum
    assert extension.__name__ == "vellum._vellum"
    public = [name for name in vars(extension) if not name.startswith("_")]
    assert public and all(getattr(vellum, name) is getattr(extension, name) for name in public)
    # Classes, enumerations and functions read as the package's own names.
    assert {getattr(vellum, name).__module__ for name in public
            if hasattr(getattr(vellum, name), "__module__")} == {"vellum"}
    assert repr(vellum.Rect).startswith("<class 'vellum.Rect'")
    assert not hasattr(extension, "__module__")


def test_registration_order():
    names = [name for name, value in vars(vellum).items() if isinstance(value, type)]
    assert names == [
        "MouseEventType", "KeyboardEventType", "EventProcessResult", "SizePolicy",
        "InputEventType", "SpecialVirtualKeyCode", "Key",
        "Attr", "ColorDepth", "ButtonVariant", "BorderStyle", "Align",
        "Color", "Rect", "Size", "Pixel", "MouseEvent", "KeyboardEvent", "Theme",
        "Widget", "Window", "Button", "Label", "LineTextInput", "TerminalWindow",
        "RadioButton", "RadioButtonGroup", "ScrollWidget", "TableWidget", "CanvasWidget",
        "HorizontalLayoutWidget", "VerticalLayoutWidget", "MarginContainerWidget",
        "MaximizeContainerWidget", "GridLayoutWidget", "Edge", "DockLayoutWidget", "Frame",
        "WindowResizeHandle",
        "CheckBox", "Switch", "ListView", "ProgressBar", "TextArea",
        "Canvas", "Painter", "MessageBoxWindow", "Tui", "WidthRule",
    ]
    functions = [name for name, value in vars(vellum).items()
                 if type(value).__name__ == "builtin_function_or_method"]
    assert functions == ["setTheme", "getTheme", "getPrintWidth", "getUtf8Chars", "limitStrPrintWidth",
                         "u8cArrayToString", "getMultiRowPrintSize", "setWidthRule",
                         "getWidthRule"]


def _extension_path():
    return vellum._vellum.__file__


def _interpreter(version):
    candidates = sorted(glob.glob(os.path.expanduser(
        "~/.pyenv/versions/%s*/bin/python%s" % (version, version))))
    candidates += [p for p in [shutil.which("python" + version)] if p]
    for candidate in candidates:
        probe = subprocess.run([candidate, "-c", "import sys; print(sys.version)"],
                               capture_output=True, text=True)
        if probe.returncode == 0 and probe.stdout.startswith(version + "."):
            return candidate
    return None


@pytest.mark.parametrize("version", ["3.12", "3.13"])
def test_import_refused_by_another_interpreter(tmp_path, version):
    interpreter = _interpreter(version)
    if interpreter is None:
        pytest.skip("no Python %s interpreter here" % version)
    # Under its own name only an interpreter of the same version would find
    # the file; a plain .so name lets any interpreter try it.
    shutil.copy(_extension_path(), tmp_path / "_vellum.so")
    # Lazy binding lets the entry point run even where the other version
    # lacks a function the module refers to.
    program = ("import os, sys; sys.setdlopenflags(os.RTLD_LAZY)\n"
               "try:\n    import _vellum\nexcept ImportError as e:\n    print(e)\n")
    result = subprocess.run([interpreter, "-c", program], cwd=tmp_path, env={
        **os.environ, "PYTHONPATH": str(tmp_path), "LD_PRELOAD": ""},
        capture_output=True, text=True, timeout=60)
    compiled = "%d.%d" % sys.version_info[:2]
    running = subprocess.run([interpreter, "-c", "import sys; print(sys.version)"],
                             capture_output=True, text=True).stdout.strip()
    assert result.stdout.strip() == (
        "Python version mismatch: module was compiled for Python %s, but the interpreter "
        "version is incompatible: %s." % (compiled, running))


class TestEnumerations:
    def test_later_export_wins(self):
        assert vellum.All is vellum.KeyboardEventType.All
        assert vellum.Move is vellum.MouseEventType.Move
        assert vellum.Mouse is vellum.InputEventType.Mouse
        assert vellum.Keyboard is vellum.InputEventType.Keyboard
        assert vellum.LeftArrow is vellum.SpecialVirtualKeyCode.LeftArrow

    @pytest.mark.parametrize("enum, members", [
        (vellum.MouseEventType, ["Move", "Click", "DoubleClick", "Drag", "LeftButtonDown",
                                 "LeftButtonUp", "RightButtonDown", "RightButtonUp",
                                 "WheelUp", "WheelDown", "Leave", "All"]),
        (vellum.KeyboardEventType, ["KeyDown", "KeyUp", "CharInput", "SpecialInput", "All"]),
        (vellum.EventProcessResult, ["PassDown", "Finished"]),
        (vellum.SizePolicy, ["Fixed", "Expanding", "Shrink"]),
        (vellum.InputEventType, ["Mouse", "Keyboard"]),
    ])
    def test_values_in_order(self, enum, members):
        assert list(enum.__members__) == members
        assert [int(enum.__members__[name]) for name in members] == list(range(len(members)))

    def test_virtual_key_codes(self):
        assert {name: int(v) for name, v in vellum.SpecialVirtualKeyCode.__members__.items()} \
            == {"LeftArrow": 37, "UpArrow": 38, "RightArrow": 39, "DownArrow": 40}

    def test_only_the_unscoped_enumeration_equals_ints(self):
        assert vellum.SpecialVirtualKeyCode.LeftArrow == 37
        assert vellum.MouseEventType.Click != 1
        assert vellum.KeyboardEventType.KeyUp != vellum.MouseEventType.Click
        assert vellum.MouseEventType(1) == vellum.MouseEventType.Click

    def test_text_forms_and_no_arithmetic(self):
        assert repr(vellum.SizePolicy.Shrink) == "<SizePolicy.Shrink: 2>"
        assert str(vellum.SizePolicy.Shrink) == "SizePolicy.Shrink"
        assert vellum.SizePolicy.Shrink.name == "Shrink"
        assert vellum.SizePolicy.Shrink.value == 2
        with pytest.raises(TypeError):
            vellum.SizePolicy.Shrink + 1

    @pytest.mark.parametrize("enum, members", [
        (vellum.ColorDepth, ["Auto", "TrueColor", "Colors256", "Colors16", "Monochrome"]),
        (vellum.ButtonVariant, ["Default", "Primary", "Success", "Warning", "Error"]),
        (vellum.BorderStyle, ["NoBorder", "Single", "Double", "Rounded", "Heavy", "Ascii"]),
        (vellum.Align, ["Start", "Center", "End", "Stretch"]),
    ])
    def test_look_enumerations_are_scoped(self, enum, members):
        assert issubclass(enum, enum_module.IntEnum)
        assert list(enum.__members__) == members
        assert [int(m) for m in enum] == list(range(len(members)))
        assert not any(hasattr(vellum, name) for name in members)

    def test_attributes_combine_as_flags(self):
        Attr = vellum.Attr
        assert issubclass(Attr, enum_module.IntFlag)
        assert [int(Attr[name]) for name in ["Bold", "Dim", "Italic", "Underline",
                                             "Strikethrough", "Reverse", "DoubleUnderline",
                                             "Overline"]] == [1 << i for i in range(8)]
        both = Attr.Bold | Attr.Underline
        assert isinstance(both, Attr) and Attr.Bold in both and Attr.Italic not in both
        assert int(Attr(0)) == 0 and not Attr(0)
        assert not hasattr(vellum, "Bold") and not hasattr(vellum, "Reverse")

    def test_pickles(self):
        import pickle
        assert pickle.loads(pickle.dumps(vellum.MouseEventType.Drag)) == vellum.MouseEventType.Drag


class TestFunctions:
    def test_str_always_takes_the_string_form(self):
        # The string form counts every character; the one-character form
        # only the first, so the difference shows which overload ran.
        assert vellum.getPrintWidth("a你b") == 4
        assert vellum.getPrintWidth(str="ab") == 2
        assert vellum.getPrintWidth(u8c="ab") == 1
        assert vellum.getPrintWidth(u8c="你") == 2
        assert vellum.getPrintWidth(["a", "你"]) == 3
        assert vellum.getPrintWidth(u8cArray=["a"]) == 1

    def test_glyph_widths_before_measurement(self):
        # No engine has measured the glyphs: they count as the stored 0.
        assert vellum.getPrintWidth("○x") == vellum.getPrintWidth(u8c="○") + 1

    def test_character_lists_round_trip(self):
        chars = vellum.getUtf8Chars("a你😀")
        assert chars == ["a", "你", "😀"]
        assert vellum.u8cArrayToString(chars) == "a你😀"
        assert vellum.u8cArrayToString(["ab", "", "c"]) == "ac"

    def test_limit_and_multi_row(self):
        assert vellum.limitStrPrintWidth("abcde", 3) == "abc"
        assert vellum.limitStrPrintWidth("abc", 2, 1) == "bc"
        assert vellum.limitStrPrintWidth(str="a你b", width=3, beginByte=0) == "a你"
        assert vellum.limitStrPrintWidth("abc", 10, 3) == ""
        assert vellum.getMultiRowPrintSize("ab\n你你你") == (2, 6)
        assert vellum.getMultiRowPrintSize("") == (1, 0)

    @pytest.mark.parametrize("call, error, message", [
        (lambda: vellum.limitStrPrintWidth("abc", 2, 4), IndexError,
         "invalid string_view position"),
        (lambda: vellum.limitStrPrintWidth("你", 2, 1), ValueError, "不正确的UTF-8序列"),
        (lambda: vellum.getPrintWidth(b"\x80"), ValueError, "不正确的UTF-8序列"),
    ])
    def test_engine_errors_translate(self, call, error, message):
        with pytest.raises(error) as info:
            call()
        assert str(info.value) == message

    @pytest.mark.parametrize("call", [
        lambda: vellum.limitStrPrintWidth("abc", -1),
        lambda: vellum.limitStrPrintWidth("abc", 2 ** 32),
        lambda: vellum.getPrintWidth(5),
        lambda: vellum.getPrintWidth(u8c=5),
        lambda: vellum.getUtf8Chars(),
        lambda: vellum.getMultiRowPrintSize(text="x"),
    ])
    def test_conversion_failures_are_type_errors(self, call):
        with pytest.raises(TypeError):
            call()

    def test_docstrings(self):
        assert vellum.getPrintWidth.__doc__ == "\n".join([
            "Get the display width of a UTF-8 string",
            "Get the display width of a single UTF-8 character",
            "Get the display width of a UTF-8 character array"])
        assert vellum.limitStrPrintWidth.__doc__ == "Limit string to a maximum display width"


def test_constants():
    assert (vellum.RADIO_BTN_UNCHECKED, vellum.RADIO_BTN_CHECKED) == ("○", "●")
    assert (vellum.ARROW_LEFT, vellum.ARROW_UP, vellum.ARROW_RIGHT, vellum.ARROW_DOWN) == \
        ("←", "↑", "→", "↓")
