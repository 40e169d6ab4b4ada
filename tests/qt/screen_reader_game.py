#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""One whole game of the real zovi as a screen reader follows it over AT-SPI.

Run by screen_reader_xvfb.sh on a private X server, session bus and accessibility bus, with
the system's Python (pyatspi). Listens to what a screen reader listens to, starts zovi,
presses Return on Play and holds Up, so that each ball is lost at once; at each announcement
it reads the field's children. After the game it checks that "Ball 1", "Ball 2", "Ball 3"
and "Game Over!" were announced in that order, each with its label showing in the field,
and that the focus came back to Play after the last one; then Tab and Return press Exit,
and zovi must end with status 0. Every wait is bounded; a failure exits with status 1.

By ear, C first turns the audio cues on, which is announced, and each lost ball is told with
who lost it ahead of the next ball's number or "Game Over!".

Usage: screen_reader_game.py ZOVI WORK_DIR [by-ear]
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

GAME_SECONDS = 60  # the whole run, start-up to exit; a game with Up held takes a few seconds
EXIT_SECONDS = 5
POLL_MS = 50
ANNOUNCED = ["Ball 1", "Ball 2", "Ball 3", "Game Over!"]
ANNOUNCED_BY_EAR = ["Audio cues on", "Ball 1", "You lost the ball, Ball 2",
                    "You lost the ball, Ball 3", "You lost the ball, Game Over!"]


def label_of(text):
    """The label an announcement speaks, after any words of the audio cues before it."""
    return text.split(", ")[-1]


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=10)


def showing(obj):
    return obj.getState().contains(pyatspi.STATE_SHOWING)


def describe(obj):
    """A child of the field: role, name and whether it shows and has the focus."""
    states = obj.getState()
    return (obj.getRoleName(), obj.name, states.contains(pyatspi.STATE_SHOWING),
            states.contains(pyatspi.STATE_FOCUSED))


class Game:
    def __init__(self, zovi, work, by_ear):
        self.work = work
        self.by_ear = by_ear
        self.zovi = subprocess.Popen([zovi], stdout=open(os.path.join(work, "zovi.out"), "w"),
                                     stderr=open(os.path.join(work, "zovi.err"), "w"))
        self.deadline = time.monotonic() + GAME_SECONDS
        self.phase = "starting"
        self.frame = None
        self.announcements = []  # (text, the field's children then)
        self.focus_after_end = None
        self.failure = None
        self.up_held = False
        self.loop = GLib.MainLoop()

    def fail(self, why):
        if self.failure is None:
            self.failure = why
        self.loop.quit()

    # ---- events ------------------------------------------------------------------------

    def on_event(self, event):
        try:
            source = event.source
            if self.frame is None or source.get_process_id() != self.zovi.pid:
                return
            role = source.getRole()
            if (event.type == "object:state-changed:showing" and event.detail1 and
                    role == pyatspi.ROLE_NOTIFICATION):
                children = [describe(child) for child in self.frame]
                self.announcements.append((source.name, children))
                print(f"announced {source.name!r}; the field: {children}", flush=True)
            elif event.type == "object:state-changed:focused" and event.detail1:
                print(f"focus: {source.getRoleName()} {source.name!r}", flush=True)
                ended = [text for text, _ in self.announcements
                         if label_of(text) == "Game Over!"]
                if ended and self.focus_after_end is None:
                    self.focus_after_end = (source.getRoleName(), source.name)
        except Exception as error:  # an object gone meanwhile, a bus error: fail, never hang
            self.fail(f"reading an event failed: {error!r}")

    # ---- the steps, polled -------------------------------------------------------------

    def poll(self):
        try:
            if time.monotonic() > self.deadline:
                self.fail(f"timed out in phase {self.phase}; heard {self.announcements_text()}")
            elif self.zovi.poll() is not None and self.phase != "exiting":
                self.fail(f"zovi ended with status {self.zovi.returncode} in phase {self.phase}")
            else:
                getattr(self, "step_" + self.phase)()
        except Exception as error:
            self.fail(f"phase {self.phase}: {error!r}")
        return self.failure is None and self.phase != "done"

    def announcements_text(self):
        return [text for text, _ in self.announcements]

    def step_starting(self):
        found = xdotool("search", "--onlyvisible", "--name", "^Zovi$")
        if found.returncode != 0:
            return
        self.frame = self.find_frame()
        if self.frame is None:
            return
        self.frame_name = self.frame.name
        self.window = found.stdout.split()[0]
        xdotool("windowfocus", "--sync", self.window)
        if self.by_ear:
            # As a player would, Play only once the cues are heard to be on.
            xdotool("key", "c")
            self.phase = "turning_cues_on"
        else:
            self.play()

    def step_turning_cues_on(self):
        if "Audio cues on" in self.announcements_text():
            self.play()

    def play(self):
        xdotool("key", "Return")
        # Up held keeps the paddle against the top wall, so each ball is lost at once.
        xdotool("keydown", "Up")
        self.up_held = True
        self.phase = "playing"

    def find_frame(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == self.zovi.pid:
                for child in app:
                    if child.getRole() == pyatspi.ROLE_FRAME:
                        return child
        return None

    def step_playing(self):
        if self.focus_after_end is None:
            return
        self.release_up()
        self.final = [describe(child) for child in self.frame]
        self.descriptions = {child.name: child.description for child in self.frame
                             if child.getRole() == pyatspi.ROLE_PUSH_BUTTON}
        # Play has the focus: Tab takes it to Exit, Return presses Exit.
        xdotool("key", "Tab", "Return")
        self.exit_by = time.monotonic() + EXIT_SECONDS
        self.phase = "exiting"

    def step_exiting(self):
        if self.zovi.poll() is not None:
            self.phase = "done"
            self.loop.quit()
        elif time.monotonic() > self.exit_by:
            self.fail("zovi still runs after Exit")

    def release_up(self):
        if self.up_held:
            xdotool("keyup", "Up")
            self.up_held = False

    # ---- the verdict -------------------------------------------------------------------

    def check(self):
        faults = []
        if self.frame_name != "Zovi":
            faults.append(f"the frame is named {self.frame_name!r}, not 'Zovi'")
        heard = self.announcements_text()
        expected = ANNOUNCED_BY_EAR if self.by_ear else ANNOUNCED
        if heard != expected:
            faults.append(f"announced {heard}, not {expected}")
        for text, children in self.announcements:
            if text == "Audio cues on":
                continue
            label = label_of(text)
            labels = {name: shown for role, name, shown, _ in children if role == "label"}
            if not labels.get(label, False):
                faults.append(f"at {text!r} no label {label!r} shows in the field: {children}")
            if label.startswith("Ball") and labels.get("Game Over!", False):
                faults.append(f"'Game Over!' shows during the game, at {text!r}")
        if self.focus_after_end != ("push button", "Play"):
            faults.append(f"after the end the focus went to {self.focus_after_end}, not Play")
        focused = [name for _, name, _, has_focus in self.final if has_focus]
        if focused != ["Play"]:
            faults.append(f"after the game the focused children are {focused}, not Play")
        for button, words in (("Play", "three balls"), ("Exit", "Ends the program")):
            if words not in self.descriptions.get(button, ""):
                faults.append(f"{button}'s description {self.descriptions.get(button)!r} "
                              f"does not say {words!r}")
        if self.zovi.returncode != 0:
            faults.append(f"zovi ended with status {self.zovi.returncode} after Exit")
        return faults


def main():
    zovi, work = sys.argv[1], sys.argv[2]
    game = Game(zovi, work, sys.argv[3:] == ["by-ear"])
    # As a screen reader listens: the name changes keep the names that pyatspi caches fresh.
    pyatspi.Registry.registerEventListener(
        game.on_event, "object:state-changed:showing", "object:state-changed:focused",
        "object:property-change:accessible-name")
    GLib.timeout_add(POLL_MS, game.poll)
    try:
        game.loop.run()
    finally:
        game.release_up()
        if game.zovi.poll() is None:
            game.zovi.kill()
            game.zovi.wait()
    if game.failure is not None:
        print(f"FAIL: {game.failure}", file=sys.stderr)
        return 1
    faults = game.check()
    for fault in faults:
        print(f"FAIL: {fault}", file=sys.stderr)
    if faults:
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
