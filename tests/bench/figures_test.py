"""The benchmark's check of our result figures against the peers'."""
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
from figures import same_result, verdict  # noqa: E402


class Figures(unittest.TestCase):
    def test_figures_as_both_sides_write_them(self):
        cases = [
            ("open_draw", "1,350,400 painted pixels", "painted_pixels=1350400", True),
            ("open_draw", "1,351,700 painted pixels", "painted_pixels=1350400", True),  # within the tolerance
            ("redraw", "1,352,000 painted pixels", "painted_pixels=1350400", False),
            ("pan", "centre -82.5, 26.5", "centre=-82.5,26.5 blocks_in_view_11=13615", True),
            ("pan", "centre -81.5, 26.5", "centre=-82.5,26.5 blocks_in_view_11=13615", False),
            ("query", "POP 28,697,044", "rows=10000 POP=28697044", True),
            ("query", "POP 28,697,045", "rows=10000 POP=28697044", False),
            ("query_scan", "POP 1", "rows=1 POP=712", False),  # the same number under another key
            ("sites", "276,482,945", "POP=276482945", True),
            ("intersect", "247,437 shapes", "rows=247437 square_degrees=1392.000000", True),
            ("intersect", "247,436 shapes", "rows=247437 square_degrees=1392.000000", False),
            ("idw", "mean 1549.71", "mean=1549.7131", True),
            ("idw", "mean 1549.72", "mean=1549.7131", False),
            ("dbf_seek", "record numbers sum to 49,192,514,541", "record_number_sum=49192514541", True),
            ("dbf_index", "977,263 distinct keys", "rows=977263", False),  # the peer gave no such figure
            ("dbf_index", "", "distinct_keys=977263", False),
        ]
        for case, ours, theirs, same in cases:
            with self.subTest(case=case, ours=ours):
                self.assertIs(same_result(case, ours, theirs), same)

    def test_a_differing_result_is_not_met_however_fast(self):
        self.assertEqual(verdict("query", "POP 28,697,044", "query", "rows=10000 POP=28697044", 36.3, 5),
                         ("rows=10000 POP=28697044", "5× met"))
        self.assertEqual(verdict("query", "POP 28,697,045", "query", "rows=10000 POP=28697044", 36.3, 5),
                         ("rows=10000 POP=28697044 (differs)", "5× MISSED: result differs"))
        self.assertEqual(verdict("query", "POP 28,697,044", "query", "rows=10000 POP=28697044", 4.9, 5)[1],
                         "5× MISSED")
        # Held against another case's time, there is no result to compare.
        self.assertEqual(verdict("highlight_all", "10,000 shapes", "open_draw", "painted_pixels=1350400", 144.7, 1),
                         ("(open_draw)", "1× met"))


if __name__ == "__main__":
    unittest.main()
