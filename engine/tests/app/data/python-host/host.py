#!/usr/bin/env python3
# A script host in Python, written from docs/protocol.md alone: the engine
# starts it as project.json's "scriptHost" says, with the seven arguments
# after it. It agrees "draw", applies project.json's x and y with CAMERA,
# and draws a few fills each frame.
import sys


def send(*lines):
    # One write and a flush per answer: the engine waits for END_FRAME.
    sys.stdout.write("".join(line + "\n" for line in lines))
    sys.stdout.flush()


def main():
    game, main_class, project, start_scene, fixed_dt, x, y = sys.argv[1:8]
    camera_x, camera_y = float(x), float(y)
    # Standard error is the same pipe: a line that is no protocol line shows
    # on the engine's console as "[ScriptHost] ...".
    sys.stderr.write("hello from standard error, main class " + main_class + "\n")
    sys.stderr.flush()
    send("EXTENSIONS|draw", "READY")
    agreed = set()
    seconds = 0.0
    for raw in sys.stdin:
        fields = raw.rstrip("\n").split("|")
        tag = fields[0]
        if tag == "EXTENSIONS":
            agreed = set(fields[1].split(","))
        elif tag == "START":
            # The camera stays from frame to frame: set once, here.
            send("CAMERA|%g|%g" % (camera_x, camera_y), "STARTED")
        elif tag == "FRAME":
            seconds += float(fields[1])
            draws = []
            if "draw" in agreed:
                # World space: the window's top-left is (x, y).
                draws += [
                    "FILL|0|0|%g|%g|32|16|255|0|0|255" % (camera_x, camera_y),
                    "FILL|1|0|%g|%g|16|16|0|255|0|128" % (camera_x + 24, camera_y + 8),
                    # A bar that grows 20 units a second of game time.
                    "FILL|0|0|%g|%g|%d|4|255|255|255|255" % (camera_x, camera_y + 30, round(seconds * 20)),
                    # Screen space: the camera is ignored.
                    "FILL|-1|1|0|40|64|8|0|0|255|255",
                ]
            send(*draws, "END_FRAME")
        elif tag == "SHUTDOWN":
            return


main()
