#!/usr/bin/env python3
"""The LV2 bundle's descriptions as lilv and the LV2 validator read them: lv2ls lists the plug-in,
lv2info finds a mailto: maintainer and a label on every preset and lilv warns about nothing, and
lv2_validate finds nothing beyond the known findings in what JUCE writes.

Usage: lv2-bundle-metadata.py LV2_DIR
"""
import glob
import os
import re
import subprocess
import sys

PLUGIN = "https://quarvel.audio/plugins/vor38"
LV2CORE = "http://lv2plug.in/ns/lv2core#"

# lv2_validate findings in JUCE's own output that hosts read without trouble: (message, predicate).
ACCEPTED = {
    # On/off parameters are marked lv2:toggled and lv2:enumeration, properties the schema defines
    # for ports; hosts read them on parameters as hints. A parameter's type (atom:Float) stays.
    (f"Subject not in domain <{LV2CORE}Port>", f"{LV2CORE}portProperty"),
    # The editor's description lists ui:noUserResize among its extension data and opts:interface
    # among its optional features; hosts look for neither there.
    (f"Object not in range <{LV2CORE}ExtensionData>", f"{LV2CORE}extensionData"),
    (f"Object not in range <{LV2CORE}Feature>", f"{LV2CORE}optionalFeature"),
    # The exported program preset stores the program number under a state key of JUCE's own.
    ("Use of undefined property", f"{PLUGIN}:Program"),
    (f"Property <{PLUGIN}:Program> has no label", f"{PLUGIN}:Program"),
}


def run(command, lv2_dir):
    return subprocess.run(command, capture_output=True, text=True, env=dict(os.environ, LV2_PATH=lv2_dir))


def findings(validator_output):
    """(message, predicate) of every error or warning lv2_validate reports."""
    found = []
    for block in re.split(r"\n(?=(?:error|warning): )", validator_output):
        match = re.match(r"(?:error|warning): (.*)", block)
        if match:
            terms = [line.strip() for line in block.splitlines()[1:] if line.strip()]
            found.append((match.group(1), terms[1] if len(terms) > 1 else ""))
    return found


def presets(info):
    """The preset labels lv2info lists, one a line under "Presets:" up to an empty line."""
    lines = info.split("\n")
    if "\tPresets: " not in lines:
        return []
    following = lines[lines.index("\tPresets: ") + 1 :]
    return [line.strip() for line in following[: following.index("")]]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    lv2_dir = os.path.abspath(sys.argv[1])
    bundle = os.path.join(lv2_dir, "VOR38.lv2")

    listed = run(["lv2ls"], lv2_dir)
    info = run(["lv2info", PLUGIN], lv2_dir)
    validated = run(["lv2_validate", *sorted(glob.glob(os.path.join(bundle, "*.ttl")))], lv2_dir)
    labels = presets(info.stdout)
    unexpected = [f for f in findings(validated.stdout + validated.stderr) if f not in ACCEPTED]

    checks = [
        ("lv2ls lists the plug-in", PLUGIN in listed.stdout.split()),
        ("lilv warns about nothing", not (listed.stderr + info.stderr).strip()),
        ("the maintainer's mailbox is a mailto: URI",
         re.search(r"Author Email:\s+mailto:[^\s@]+@\S+$", info.stdout, re.M) is not None),
        ("there is a preset", bool(labels)),
        ("every preset has a label", all(labels)),
        ("lv2_validate finds only the known findings in JUCE's output", not unexpected),
    ]
    for what, ok in checks:
        print(f"{'ok  ' if ok else 'FAIL'} {what}")
    for message, predicate in unexpected:
        print(f"     lv2_validate: {message} ({predicate})")
    if not all(ok for _, ok in checks):
        print(info.stderr + listed.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
