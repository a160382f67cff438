"""ProgressBar through the binding: its range, value, format and bad input."""

import pytest

from vellum import ProgressBar


class TestProgressBar:
    def test_value_kept_in_range_and_text(self):
        bar = ProgressBar()
        assert (bar.getMinimum(), bar.getMaximum(), bar.getValue()) == (0, 100, 0)
        bar.setRange(10, 20)
        assert bar.getValue() == 10
        bar.setValue(99)
        assert bar.getValue() == 20 and bar.getPercent() == 100
        bar.setValue(13)
        assert bar.getPercent() == 30
        bar.setFormat("{value}/{maximum} {percent}%")
        assert bar.getFormat() == "{value}/{maximum} {percent}%"
        bar.setRange(5, 5)  # an empty range counts as done
        assert bar.getValue() == 5 and bar.getPercent() == 100

    def test_a_reversed_range_is_refused(self):
        bar = ProgressBar()
        bar.setValue(40)
        with pytest.raises(ValueError, match="minimum must not be greater than maximum"):
            bar.setRange(10, 0)
        assert (bar.getMinimum(), bar.getMaximum(), bar.getValue()) == (0, 100, 40)

    def test_extreme_ranges_do_not_overflow(self):
        bar = ProgressBar()
        bar.setRange(-(2**63), 2**63 - 1)
        bar.setValue(0)
        assert bar.getPercent() in (49, 50)
        bar.setValue(2**63 - 1)
        assert bar.getPercent() == 100
        bar.setValue(-(2**63))
        assert bar.getPercent() == 0
