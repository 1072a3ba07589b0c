#!/usr/bin/env python3
"""Prints a MIDI file as an independent reader (mido) sees it, one line per item:

    file <type> <track count> <ticks per beat>
    track <index> <event count>
    <track> <absolute tick> <event> <fields...>

Used by the MIDI tests to check our files with a reader that shares no code with the writer.
"""
import sys

import mido


def describe(msg):
    if msg.is_meta:
        if msg.type == "track_name":
            return "track_name " + msg.name
        return msg.type
    if msg.type in ("note_on", "note_off"):
        return f"{msg.type} {msg.channel} {msg.note} {msg.velocity}"
    if msg.type == "control_change":
        return f"control_change {msg.channel} {msg.control} {msg.value}"
    if msg.type == "program_change":
        return f"program_change {msg.channel} {msg.program}"
    if msg.type == "pitchwheel":
        return f"pitchwheel {msg.channel} {msg.pitch + 8192}"
    return msg.type


def main():
    midi = mido.MidiFile(sys.argv[1])
    print(f"file {midi.type} {len(midi.tracks)} {midi.ticks_per_beat}")
    for index, track in enumerate(midi.tracks):
        print(f"track {index} {len(track)}")
        tick = 0
        for msg in track:
            tick += msg.time
            print(f"{index} {tick} {describe(msg)}")


if __name__ == "__main__":
    main()
