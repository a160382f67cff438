"""The module-wide width rule: vellum.WidthRule, setWidthRule, getWidthRule,
and the text functions measuring by it."""

import pytest

import vellum


@pytest.fixture(autouse=True)
def fixed_rule_around():
    vellum.setWidthRule(vellum.WidthRule.Fixed)
    yield
    vellum.setWidthRule(vellum.WidthRule.Fixed)


def test_rule_is_fixed_by_default_and_its_members_stay_inside():
    assert vellum.getWidthRule() == vellum.WidthRule.Fixed
    assert set(vellum.WidthRule.__members__) == {"Fixed", "Unicode"}
    # `Fixed` at module scope is still the size policy; `Unicode` is not there.
    assert vellum.Fixed is vellum.SizePolicy.Fixed
    assert not hasattr(vellum, "Unicode")
    vellum.setWidthRule(vellum.WidthRule.Unicode)
    assert vellum.getWidthRule() == vellum.WidthRule.Unicode


@pytest.mark.parametrize("bad", [1, "Unicode", None, vellum.SizePolicy.Expanding])
def test_anything_but_a_rule_is_refused_and_changes_nothing(bad):
    vellum.setWidthRule(vellum.WidthRule.Unicode)
    with pytest.raises(TypeError):
        vellum.setWidthRule(bad)
    assert vellum.getWidthRule() == vellum.WidthRule.Unicode


# text, width under Fixed, width under Unicode (radio and arrow glyphs are
# unmeasured here: 0 under Fixed, their table width under Unicode)
WIDTHS = [
    ("hello", 5, 5),
    ("é", 2, 1),
    ("e\u0301", 3, 1),
    ("世", 2, 2),
    ("─", 2, 1),
    ("▁", 2, 1),
    ("●", 0, 1),
    ("↑", 0, 1),
    ("\U0001F600", 2, 2),
    ("\x07", 1, 1),
    ("Café crème", 12, 10),
    ("世界 and é", 11, 10),
]


@pytest.mark.parametrize("text,fixed,unicode", WIDTHS)
def test_every_form_of_the_width_follows_the_rule(text, fixed, unicode):
    for rule, expected in ((vellum.WidthRule.Fixed, fixed), (vellum.WidthRule.Unicode, unicode)):
        vellum.setWidthRule(rule)
        assert vellum.getPrintWidth(text) == expected
        assert vellum.getPrintWidth(vellum.getUtf8Chars(text)) == expected
        assert vellum.getMultiRowPrintSize(text + "\nab") == (2, max(expected, 2))
        if len(text) == 1:
            assert vellum.getPrintWidth(u8c=text) == expected


def test_cuts_follow_the_rule():
    assert vellum.limitStrPrintWidth("héllo|", 3) == "hé"
    vellum.setWidthRule(vellum.WidthRule.Unicode)
    assert vellum.limitStrPrintWidth("héllo|", 3) == "hél"
    assert vellum.limitStrPrintWidth("e\u0301x", 1) == "e\u0301"
    assert vellum.limitStrPrintWidth("世界", 3) == "世"
