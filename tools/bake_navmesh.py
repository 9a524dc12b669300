"""Re-bakes the navmeshes beside the scenes (scenes/<Scene>.navmesh) after a generator wrote
them, with the program's own `mechashift bake-navmesh`: the mesh is what the game builds when it
loads the scene, so only the game can make it. Uses $MECHASHIFT when set, else the newest
build/<preset>/src/app/mechashift of this tree. Without a built program it says so; ctest's
navmesh_baked_current then fails until the bake is run. Standard library only."""
import glob
import os
import subprocess


def find_program(root):
    given = os.environ.get("MECHASHIFT")
    if given:
        return given
    built = [p for p in glob.glob(os.path.join(root, "build", "*", "src", "app", "mechashift"))
             if os.access(p, os.X_OK)]
    return max(built, key=os.path.getmtime) if built else None


def bake_navmesh(root):
    program = find_program(root)
    scenes = os.path.join(root, "scenes")
    if not program:
        print("no built mechashift: build it, then run: mechashift bake-navmesh --scenes-dir",
              scenes)
        return False
    done = subprocess.run([program, "bake-navmesh", "--scenes-dir", scenes], check=False)
    if done.returncode != 0:
        print("bake-navmesh failed (%d) with %s" % (done.returncode, program))
        return False
    return True
