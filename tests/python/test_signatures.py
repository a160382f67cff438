"""Signatures at run time: inspect.signature and help() on every public
function, method and constructible class of the package, including names
added after this test was written, with the documented texts unchanged."""

import enum
import inspect
import pydoc
import types

import pytest

import vellum
import vellum.testing


def constructible(cls):
    # A class the module gives no constructor raises "No constructor defined"
    # when called; its __init__ is then the base's slot wrapper.
    return not isinstance(inspect.getattr_static(cls, "__init__"), types.WrapperDescriptorType)


def public_callables():
    """(qualified name, object) for every public callable: module functions,
    classes that can be constructed, and each class's own methods, static
    methods and constructor; enumerations are Python's own."""
    found = []
    scopes = [("vellum", vellum, [n for n in dir(vellum) if not n.startswith("_")]),
              ("vellum.testing", vellum.testing, vellum.testing.__all__)]
    for prefix, module, names in scopes:
        for name in names:
            value = getattr(module, name)
            qualified = "%s.%s" % (prefix, name)
            if isinstance(value, type):
                if issubclass(value, (enum.Enum, BaseException)):
                    continue
                if constructible(value):
                    found.append((qualified, value))
                for member, raw in vars(value).items():
                    if member.startswith("_") and not (member == "__init__" and constructible(value)):
                        continue
                    if isinstance(raw, (staticmethod, classmethod)) or callable(raw):
                        found.append(("%s.%s" % (qualified, member), getattr(value, member)))
            elif callable(value):
                found.append((qualified, value))
    return found


def test_every_public_callable_has_a_signature_and_help_shows_it():
    callables = public_callables()
    # The walk must reach each kind of callable, or the check below proves nothing.
    assert {"vellum.getPrintWidth", "vellum.Button", "vellum.Button.setText", "vellum.Tui.instance",
            "vellum.testing.Pilot"} <= {name for name, _ in callables}
    missing, unhelpful = [], []
    for name, value in callables:
        try:
            signature = inspect.signature(value)
        except (TypeError, ValueError) as error:
            missing.append("%s: %s" % (name, error))
            continue
        target = value.__init__ if isinstance(value, type) else value
        # Compared without white space: pydoc wraps long signatures (3.13).
        text = "".join(pydoc.render_doc(target, renderer=pydoc.plaintext).split())
        shown = "".join(str(inspect.signature(target)).split())
        doc = inspect.getdoc(target)
        if shown not in text or "(...)" in text or (doc and "".join(doc.split()[:4]) not in text):
            unhelpful.append("%s: %s" % (name, signature))
    assert not missing, "no signature (see text_signatures.cpp):\n" + "\n".join(missing)
    assert not unhelpful, "help() lacks the signature or docstring:\n" + "\n".join(unhelpful)


@pytest.mark.parametrize("function, expected", [
    (vellum.Button.setText, "(self, newText)"),
    # Keyword-only options; literal defaults, an enumeration's as its value.
    (vellum.Tui, "(*, efficient=False, debugWindow=True, colorDepth=0, extendedKeys=False, "
                 "statisticsOverlay=True)"),
    (vellum.limitStrPrintWidth, "(str, width, beginByte=0)"),
    # A widget pointer that may be absent defaults to None; a class's
    # signature is its constructor's without self.
    (vellum.Label, "(text, parent=None)"),
    (vellum.Label.__init__, "(self, text, parent=None)"),
    # A static method has no self.
    (vellum.MessageBoxWindow.information, "(title, message, buttons)"),
    # Overloads whose parameters differ: a list that admits every one of them.
    (vellum.Button.__init__, "(self, /, *args, **kwargs)"),
    (vellum.getPrintWidth, "(*args, **kwargs)"),
])
def test_signatures_read_as_python_writes_them(function, expected):
    assert str(inspect.signature(function)) == expected


def test_signatures_admit_the_calls_the_functions_take():
    cases = [
        (vellum.Tui, (), {"efficient": True, "debugWindow": False}),
        (vellum.Button, ("Go",), {}),
        (vellum.Button, (), {"parent": None}),
        (vellum.Button.setText, (object(), "x"), {}),
        (vellum.getPrintWidth, ("abc",), {}),
    ]
    for function, args, kwargs in cases:
        inspect.signature(function).bind(*args, **kwargs)
    with pytest.raises(TypeError):
        inspect.signature(vellum.Tui).bind(True)  # the options are keyword-only
    with pytest.raises(TypeError):
        inspect.signature(vellum.Button.setText).bind(object(), "x", "y")


def test_docstrings_keep_their_texts_behind_the_signature_line():
    # The signature line is CPython's, not part of __doc__: the documented
    # texts read exactly as registered, and a method registered without one
    # still has none.
    assert vellum.Button.setText.__doc__ == "Set button text"
    assert vellum.Button.__init__.__doc__ == "Create an empty button\nCreate a button with text"
    assert vellum.Window.draw.__doc__ is None
    assert vellum.Button.setText.__text_signature__ == "(self, newText)"
    # A class keeps its own docstring, and takes its signature from __init__.
    assert vellum.Button.__doc__ == "Clickable button widget"
    assert str(inspect.signature(vellum.Label)).startswith("(")
