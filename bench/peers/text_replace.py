# Text search and replace: a 9 MB text of 200,000 sentences, two words replaced in it, then
# where the last replaced word is and how long the text has become.
def main():
    t = ""
    for i in range(1, 200_001):
        t += "the quick brown fox jumps over the lazy dog. "
    t = t.replace("fox", "cat")
    t = t.replace("lazy", "sleepy")
    t = t.replace("the quick", "a slow")
    p = t.find("sleepy dog. ", len(t) - 100 - 1) + 1
    print(len(t), p)
main()
