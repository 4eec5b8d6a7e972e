# JSON parse: a 20 MB document of 167,000 records built as text, parsed, its records counted.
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
    print(len(t), len(c))
main()
