#!/usr/bin/env python3
"""mervanto-tool gltf on every stage of the given files: a binary glTF 2.0 whose JSON and buffer
are whole, every prop of the stage file a named node at its place in metres (Y up, downrange -Z)
within 1 cm, every mesh's positions inside its accessor's bounds, and the numbers the 3D view writes
above targets among the texts of their nodes.

check_gltf.py TOOL DATA WORK FILE..."""
import json, os, struct, subprocess, sys


def fail(text):
    print("FAIL: " + text, file=sys.stderr)
    sys.exit(1)


def read_glb(path):
    data = open(path, "rb").read()
    magic, version, length = struct.unpack("<4sII", data[:12])
    if magic != b"glTF" or version != 2 or length != len(data):
        fail("%s: header %r version %d length %d of %d" % (path, magic, version, length, len(data)))
    chunks, pos = {}, 12
    while pos < len(data):
        size, kind = struct.unpack("<I4s", data[pos:pos + 8])
        chunks[kind] = data[pos + 8:pos + 8 + size]
        pos += 8 + size
    gltf = json.loads(chunks[b"JSON"])
    if gltf["asset"]["version"] != "2.0":
        fail("%s: asset version %s" % (path, gltf["asset"]["version"]))
    return gltf, chunks.get(b"BIN\0", b"")


def positions(gltf, binary, accessor):
    acc = gltf["accessors"][accessor]
    view = gltf["bufferViews"][acc["bufferView"]]
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    if acc["componentType"] != 5126 or acc["type"] != "VEC3" or start + 12 * acc["count"] > len(binary):
        fail("accessor %d is not whole VEC3 floats" % accessor)
    return [struct.unpack_from("<3f", binary, start + 12 * i) for i in range(acc["count"])], acc


def main():
    tool, data, work, files = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    os.makedirs(work, exist_ok=True)
    for f in files:
        dump = json.loads(subprocess.run([tool, "dump", "--install-dir", data, f], check=True, capture_output=True,
                                         text=True).stdout)
        for number, stage in enumerate(dump["stages"], 1):
            out = os.path.join(work, "%s-%d.glb" % (os.path.basename(f), number))
            subprocess.run([tool, "gltf", "--install-dir", data, "--stage", str(number), f, out], check=True)
            gltf, binary = read_glb(out)
            nodes = gltf["nodes"]
            names = [n.get("name", "") for n in nodes]
            if len(set(names)) != len(names) or "" in names:
                fail("%s: node names not unique and given: %s" % (out, names))
            props = [n for n in nodes if n.get("extras", {}).get("type") != "Bay"]
            numbered = 0
            if len(props) != len(stage["props"]):
                fail("%s: %d prop nodes for %d props" % (out, len(props), len(stage["props"])))
            for prop, node in zip(stage["props"], props):
                want = (prop["X"] / 100, prop["Y"] / 100, -prop["Z"] / 100)
                got = node.get("translation", [0, 0, 0])
                if max(abs(a - b) for a, b in zip(want, got)) > 0.01:
                    fail("%s: %s at %s, the file puts it at %s" % (out, node["name"], got, want))
                if prop["ObjectName"] not in node["name"]:
                    fail("%s: node %r does not name its type %r" % (out, node["name"], prop["ObjectName"]))
                texts = node.get("extras", {}).get("texts", [])
                for t in texts:
                    if not t["text"] or t["ems"] <= 0 or max(abs(c) for c in t["at"]) > 3 or \
                            not 0.01 < sum(c * c for c in t["up"]) ** 0.5 < 1:
                        fail("%s: %s has a text %s" % (out, node["name"], t))
                if prop.get("Scored") and prop.get("On", 0) > 0 and texts:
                    label = node["name"].split(" ")[0]
                    if label not in [t["text"] for t in texts]:
                        fail("%s: %s writes %s, not its number %r" % (out, node["name"], texts, label))
                    numbered += 1
            if any(p.get("Scored") for p in stage["props"]) and not numbered:
                fail("%s: no target's number is written" % out)
            drawn = 0
            for node in nodes:
                if "mesh" not in node:
                    continue
                for prim in gltf["meshes"][node["mesh"]]["primitives"]:
                    points, acc = positions(gltf, binary, prim["attributes"]["POSITION"])
                    lo, hi = acc["min"], acc["max"]
                    if any(not (lo[k] - 1e-4 <= p[k] <= hi[k] + 1e-4) for p in points for k in range(3)):
                        fail("%s: %s has positions outside its bounds" % (out, node["name"]))
                    if "material" not in prim:
                        fail("%s: %s has a primitive without material" % (out, node["name"]))
                    drawn += len(points)
            bay = [n for n in nodes if n.get("extras", {}).get("type") == "Bay"]
            if len(bay) != 1 or "mesh" not in bay[0]:
                fail("%s: the bay is not one drawn node" % out)
            # A bay is metres across: its floor's bounds say the file is not in centimetres.
            points, acc = positions(gltf, binary, gltf["meshes"][bay[0]["mesh"]]["primitives"][0]["attributes"]["POSITION"])
            if not 1 < acc["max"][0] - acc["min"][0] < 200:
                fail("%s: the bay is %g across" % (out, acc["max"][0] - acc["min"][0]))
            print("ok %s: %d nodes, %d points" % (out, len(nodes), drawn))


main()
