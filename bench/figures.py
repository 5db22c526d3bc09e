"""Whether our result figure of a case is the one that a peer found.

Ours is a label such as "1,350,400 painted pixels" or "centre -82.5, 26.5"; a peer's is a line of key=value pairs such
as "rows=10000 POP=28697044". Each case names the peer's key that holds the same figure.
"""
import re

KEYS = dict(open_draw="painted_pixels", redraw="painted_pixels", pan="centre", query="POP", query_scan="POP",
            sites="POP", intersect="rows", clip="rows", dissolve="rows", export="POP", idw="mean", dbf_scan="rows",
            dbf_index="distinct_keys", dbf_seek="record_number_sum", dbf_join="POP")

# Two renderers disagree by a pixel here and there where an edge of a shape crosses a pixel.
PIXEL_TOLERANCE = 0.001
TOLERANCE_NOTE = ("A result counts as the peer's when it is the same figure to the digits that we print; painted "
                  f"pixels may differ by {PIXEL_TOLERANCE:.1%} of the peer's count.")

NUMBER = re.compile(r"-?\d{1,3}(?:,\d{3})+(?:\.\d+)?(?!\d)|-?\d+(?:\.\d+)?")


def numbers(text):
    """The numbers in `text`, as written (without the commas that group thousands)."""
    return [match.replace(",", "") for match in NUMBER.findall(text)]


def peer_value(case, figure):
    """The numbers that the peer gave for the case's figure, or None when it gave none."""
    pairs = dict(pair.split("=", 1) for pair in figure.split() if "=" in pair)
    value = pairs.get(KEYS.get(case))
    return None if value is None else value.split(",")


def equal(ours, theirs, case):
    """`ours` as written and `theirs` as the peer wrote it; compared to the digits that we print."""
    decimals = len(ours.partition(".")[2])
    mine, peer = float(ours), float(theirs)
    if KEYS.get(case) == "painted_pixels":
        return abs(mine - peer) <= PIXEL_TOLERANCE * abs(peer)
    return round(peer, decimals) == mine


def same_result(case, ours, theirs):
    """Whether the peer found our figure; None for a case whose figure is not compared. A peer's line that lacks the
    figure is no match."""
    if case not in KEYS:
        return None
    peer, mine = peer_value(case, theirs), numbers(ours)
    return peer is not None and len(mine) == len(peer) and all(equal(a, b, case) for a, b in zip(mine, peer))


def verdict(case, figure, peer_case, peer_figure, ratio, bar):
    """The cells "Its result" and "Bar" of a case held against the fastest peer of `peer_case`. A case measured against
    another case's peer has no result to compare."""
    if peer_case == case and same_result(case, figure, peer_figure) is False:
        return f"{peer_figure} (differs)", f"{bar:.2g}× MISSED: result differs"
    return peer_figure if peer_case == case else f"({peer_case})", f"{bar:.2g}× " + ("met" if ratio >= bar else "MISSED")
