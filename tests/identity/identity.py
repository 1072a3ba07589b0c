#!/usr/bin/env python3
"""The output identity check: the converter must write the same bytes as when the reference was
recorded.

    identity.py check  BUILD_DIR   compare the build's output with reference.sha256
    identity.py record BUILD_DIR   deliberately replace reference.sha256 with the build's output

Both make the recordings of make_recordings.py in a scratch folder, convert them with
BUILD_DIR/src/cli/pitchloom-cli under each option set below (one converter process per set, the
files in a fixed order, so that the state the engine keeps from one file to the next is part of
what is checked), and take the SHA-256 of every recording, MIDI file and frames CSV.

`check` never writes the reference. `record` is for a change that is meant to change the output:
run it once, from a build of that change, and commit reference.sha256 with the change.
"""
import concurrent.futures
import hashlib
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REFERENCE = os.path.join(HERE, "reference.sha256")

# Option sets: name, converter options. The engine sees the onset mode, the brightness gain and
# normalisation; the MIDI builder the rest.
OPTION_SETS = [
    ("default", []),
    ("onsets1", ["--onsets", "1"]),
    ("onsets2", ["--onsets", "2", "--volume-cc", "7"]),
    ("bright", ["--brightness", "--brightness-gain", "13", "--instrument", "40", "--channel",
                "3"]),
    ("raw", ["--no-normalize", "--brightness", "--brightness-gain", "0", "--onsets", "2"]),
]


def load_recordings_module():
    found = importlib.util.spec_from_file_location(
        "make_recordings", os.path.join(HERE, "make_recordings.py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            digest.update(chunk)
    return digest.hexdigest()


def convert(cli, waves, out_dir, options):
    os.makedirs(out_dir)
    command = [cli, "-q", "--overwrite", "-o", out_dir, "--frames", out_dir, *options, *waves]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError("%s exited with %d:\n%s" % (" ".join(command), result.returncode,
                                                       result.stderr))


def take_hashes(cli, scratch):
    """Makes the recordings, converts them under every option set and returns {entry: hash}."""
    recordings = load_recordings_module()
    wave_dir = os.path.join(scratch, "recordings")
    os.makedirs(wave_dir)
    names = list(recordings.RECORDINGS)
    for name in names:
        recordings.write_wave(os.path.join(wave_dir, name + ".wav"),
                              recordings.RECORDINGS[name]())
    hashes = {"recordings/%s.wav" % n: sha256(os.path.join(wave_dir, n + ".wav")) for n in names}

    waves = [os.path.join(wave_dir, n + ".wav") for n in names]
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        jobs = [pool.submit(convert, cli, waves, os.path.join(scratch, set_name), options)
                for set_name, options in OPTION_SETS]
        for job in jobs:
            job.result()
    for set_name, _ in OPTION_SETS:
        for name in names:
            for suffix in (".mid", ".frames.csv"):
                entry = "%s/%s%s" % (set_name, name, suffix)
                hashes[entry] = sha256(os.path.join(scratch, entry))
    return hashes


def read_reference():
    reference = {}
    with open(REFERENCE) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                digest, entry = line.split(None, 1)
                reference[entry] = digest
    return reference


def check(hashes):
    reference = read_reference()
    changed_recordings = {e for e in reference
                          if e.startswith("recordings/") and hashes.get(e) != reference[e]}
    problems = []
    for entry in sorted(set(reference) | set(hashes)):
        if entry not in hashes:
            problems.append("missing: " + entry)
        elif entry not in reference:
            problems.append("not in the reference: " + entry)
        elif hashes[entry] != reference[entry]:
            problems.append("differs: " + entry)
    if changed_recordings:
        problems.append("the recordings themselves differ (%s): the generator or its libraries "
                        "changed, not necessarily the converter" % ", ".join(
                            sorted(changed_recordings)))
    for problem in problems:
        print("identity: " + problem, file=sys.stderr)
    outputs = len([e for e in hashes if not e.startswith("recordings/")])
    if problems:
        print("identity: output differs from the reference (%d problems)" % len(problems),
              file=sys.stderr)
        return 1
    print("identity: %d outputs of %d recordings byte for byte as recorded" %
          (outputs, len(hashes) - outputs))
    return 0


def record(hashes):
    with open(REFERENCE, "w") as f:
        f.write("# SHA-256 of the recordings of make_recordings.py and of pitchloom-cli's MIDI\n"
                "# files and frames CSVs under each option set of identity.py. Recorded with\n"
                "# scripts/record-identity; checked by scripts/check-identity.\n")
        for entry in sorted(hashes):
            f.write("%s  %s\n" % (hashes[entry], entry))
    print("identity: recorded %d hashes in %s" % (len(hashes), REFERENCE))
    return 0


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("check", "record"):
        sys.exit("usage: identity.py check|record BUILD_DIR")
    mode, build = sys.argv[1], sys.argv[2]
    cli = os.path.join(os.path.abspath(build), "src", "cli", "pitchloom-cli")
    if not os.access(cli, os.X_OK):
        sys.exit("identity: no converter at %s (build it first)" % cli)
    scratch = tempfile.mkdtemp(prefix="pitchloom-identity-")
    try:
        hashes = take_hashes(cli, scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return check(hashes) if mode == "check" else record(hashes)


if __name__ == "__main__":
    sys.exit(main())
