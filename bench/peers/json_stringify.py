# JSON stringify: the 20 MB document of json_parse built, parsed, and written back.
import json
def main():
    t = "["
    for i in range(1, 167_001):
        if i > 1:
            t += ","
        r = "{\"id\":" + str(i) + ",\"name\":\"item number " + str(i) + "\",\"tags\":[\"red\",\"green\",\"blue\"],\"price\":" + str(i * 3) + ",\"ratio\":0.5,\"ok\":true,\"note\":null}"
        t += r
    t += "]"
    c = json.loads(t)
    s = json.dumps(c, separators=(",", ":"), ensure_ascii=False)
    s = json.dumps(c, separators=(",", ":"), ensure_ascii=False)
    s = json.dumps(c, separators=(",", ":"), ensure_ascii=False)
    print(len(s))
main()
