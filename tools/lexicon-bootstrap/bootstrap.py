#!/usr/bin/env python3
"""Regenerates data/lexicon/bootstrap.tsv, the open-class words the hand-written
sources do not hold, from Debian's Persian word lists (myspell-fa, and the word
list inside tesseract-ocr-fas) and espeak-ng's Persian voice (through libespeak-ng).

The nouns and adjectives ending in a silent ه also give their abstract noun in
گی (یگانگی, کهنگی) where no list holds the word.

A word becomes a noun when the list also holds its plural (with ها or ان), an
adjective when it holds its comparative (تر or ترین), an adverb when it ends in
tanwin, written or read (فعلا: fe?lan). Forms that are a listed word plus a
suffix are left out: the morphology builds them from the stem. Pronunciations
are espeak-ng's, mapped to the lexicon's phone notation (palatal k and g
written c and g: except before a:, o and u).

The tesseract list is written from text: its words are normalised (Arabic ي ك ى
to Persian ی ک, repeated joiners made one), a compound written solid whose parts
myspell lists joined by ZWNJ is written that way, and what looks like two words
run together (دراین, بعنوان), a colloquial form (میشه, نشون) or an inflected form
of a known word is left out. A derived word of myspell's that looks like a stem
plus a suffix (جهت, تربیت) is kept when tesseract lists it and myspell inflects
it as a stem of its own.

Run it at development time after editing the hand-written sources, and commit
its output; the build never runs espeak-ng or tesseract's tools:
    python3 tools/lexicon-bootstrap/bootstrap.py [--dic /usr/share/hunspell/fa_IR.dic]
        [--tessdata /usr/share/tesseract-ocr/5/tessdata/fas.traineddata]
Needs the Debian packages myspell-fa, libespeak-ng1 and, for the second list,
tesseract-ocr and tesseract-ocr-fas (without them the list is skipped with a note).
"""
import argparse
import ctypes
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(ROOT, "data", "lexicon")
OUTPUT = os.path.join(DATA, "bootstrap.tsv")
# Hand-written sources: their headwords are never generated again.
HAND_WRITTEN = ["affixes.tsv", "closed.tsv", "words.tsv", "names.tsv", "verb-extras.tsv", "verb-forms.tsv",
                "colloquial.tsv", "arabic.tsv"]

ZWNJ = "\u200c"
LETTERS = re.compile("^[\u0621-\u063a\u0641-\u0648\u064a\u067e\u0686\u0698\u06a9\u06af\u06cc\u200c]+\u064b?$")
NOUN_CODE, ADJ_CODE, ADV_CODE = 83, 84, 85
PROBABILITY = "-4"
GUESS_PROBABILITY = "-5"

# Suffixes whose forms the morphology builds from a listed stem.
SUFFIXES = ["ها", ZWNJ + "ها", "های", ZWNJ + "های", "هایی", ZWNJ + "هایی", "ان", "یان", "ی", "یی", ZWNJ + "ی",
            ZWNJ + "ای", "ای", "م", "ت", "ش", "مان", "تان", "شان", ZWNJ + "ام", ZWNJ + "ات", ZWNJ + "اش",
            ZWNJ + "مان", ZWNJ + "تان", ZWNJ + "شان", "یم", "یت", "یش", "ام", "ات", "اش", "تر", ZWNJ + "تر",
            "ترین", ZWNJ + "ترین", "ند", "ید", "یم", "ست", ZWNJ + "است", "اند", ZWNJ + "اند", "را"]

# Pieces of a compound that show it is a verb phrase, not a word.
VERB_PIECE = re.compile("(^|\u200c)(خواه|باش|بود|شد|کرد|کن|نمود|گشت|گرد|داشت|دار|ده|دا)[^\u200c]*$|"
                        "(^|\u200c)(خواه|ب|ن|می|نمی)[^\u200c]*\u200c|ن$|نه$|ه\u200cا")

ESPEAK_TOKENS = ["tS", "dZ", "q1", "eI", "oU", "A:", "a:", "e:", "i:", "o:", "u:", "A", "a", "e", "i", "o", "u",
                 "p", "b", "t", "d", "k", "g", "q", "?", "f", "v", "s", "z", "S", "Z", "x", "h", "m", "n", "l", "R",
                 "r", "j"]
ESPEAK_TO_OURS = {"tS": "c:", "dZ": "j:", "q1": "q", "q": "q", "eI": "ey", "oU": "ow", "o:": "ow", "A:": "a:",
                  "A": "a:", "a:": "a", "a": "a", "e:": "e", "e": "e", "i:": "i", "i": "i", "o": "o", "u:": "u",
                  "u": "u", "S": "s:", "Z": "z:", "R": "r", "r": "r", "j": "y"}
VOWEL_STARTS = ("a", "e", "i", "o", "u")


# Letters after which a final e is the word's own vowel or a written ezafe.
OWN_FINAL_E = ("\u0647", "\u06c0", "\u0654", "\u06cc")


def without_unwritten_ezafe(word, phones):
    """espeak-ng reads some nouns as they stand before their complement
    (توسط: tavassote). A citation form never carries the ezafe: a final e
    that the written form does not end in is dropped, and a final geminate
    left behind is written single (ضد: zedde, zed)."""
    if not phones.endswith("e") or word.endswith(OWN_FINAL_E):
        return phones
    phones = phones[:-1]
    if len(phones) >= 2 and phones[-1] == phones[-2] and phones[-1] not in "aeiou":
        phones = phones[:-1]
    return phones


def to_notation(mnemonics):
    """espeak-ng mnemonics to our phones, or None when something is not understood."""
    text = mnemonics
    for mark in "',%=!_":
        text = text.replace(mark, "")
    if "(" in text or " " in text.strip():
        return None
    phones = []
    i = 0
    while i < len(text):
        for token in ESPEAK_TOKENS:
            if text.startswith(token, i):
                phones.append(ESPEAK_TO_OURS.get(token, token))
                i += len(token)
                break
        else:
            return None
    # k and g are palatal except before a:, o, u (and the diphthong ow).
    out = []
    for k, p in enumerate(phones):
        nxt = phones[k + 1] if k + 1 < len(phones) else ""
        back = nxt == "a:" or nxt.startswith("o") or nxt == "u"
        if p == "k":
            p = "k" if back else "c"
        elif p == "g":
            p = "g" if back else "g:"
        out.append(p)
    result = "".join(out)
    result = re.sub(r"i(?=a|e|o|u)", "iy", result)
    if result.startswith(VOWEL_STARTS):
        result = "?" + result
    return result or None


class Espeak:
    def __init__(self):
        self.lib = ctypes.CDLL("libespeak-ng.so.1")
        self.lib.espeak_Initialize.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
        if self.lib.espeak_Initialize(2, 0, None, 0) < 0:
            sys.exit("espeak-ng did not start")
        self.lib.espeak_SetVoiceByName.argtypes = [ctypes.c_char_p]
        if self.lib.espeak_SetVoiceByName(b"fa") != 0:
            sys.exit("espeak-ng has no Persian voice")
        self.lib.espeak_TextToPhonemes.restype = ctypes.c_char_p
        self.lib.espeak_TextToPhonemes.argtypes = [ctypes.POINTER(ctypes.c_void_p), ctypes.c_int, ctypes.c_int]

    def phonemes(self, word):
        buffer = ctypes.create_string_buffer(word.encode("utf-8"))
        pointer = ctypes.c_void_p(ctypes.addressof(buffer))
        parts = []
        while pointer.value:
            r = self.lib.espeak_TextToPhonemes(ctypes.byref(pointer), 1, 0)
            if r:
                parts.append(r.decode("utf-8", "replace"))
        return " ".join(p for p in parts if p.strip())


def read_table(name):
    path = os.path.join(DATA, name)
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f if line.strip() and not line.startswith("#")]


# Classes of affixes.tsv that are parts of words, never words of their own:
# the compound parts and the preverbs shadow no generated word (نیم, ابر).
WORD_PART_CODES = {"104", "105", "109"}


def hand_written_headwords(names=HAND_WRITTEN):
    return {fields[0] for name in names for fields in read_table(name)
            if not (name == "affixes.tsv" and len(fields) > 3 and fields[3] in WORD_PART_CODES)}


# The closed classes and bound forms: what text runs into a word (دراین) or
# writes colloquially (توست). The open-class lists grow with every reviewed
# word and must not make tesseract's words look like two known ones.
FUNCTION_WORDS = ["affixes.tsv", "closed.tsv", "colloquial.tsv", "arabic.tsv"]


ARABIC_LETTERS = str.maketrans({"\u064a": "\u06cc", "\u0643": "\u06a9", "\u0649": "\u06cc", "\u0640": None})
# Closed-class words that text runs into the next word (دراین, ویا, بعنوان).
JOINED_FIRST = ("و", "در", "به", "ب", "با", "از", "که", "این", "آن", "یک", "هر", "برای", "تا", "را", "بی")
# Colloquial endings of a known word: خودتون, سخته, دارن, بکنین.
COLLOQUIAL_ENDINGS = [("تون", ""), ("شون", ""), ("مون", ""), ("ه", ""), ("ن", "ند"), ("ین", "ید"), ("س", "ست"), ("ه", "ر"), ("اد", "اهد")]


def normalise(word):
    word = word.strip().translate(ARABIC_LETTERS)
    word = re.sub(ZWNJ + "+", ZWNJ, word).strip(ZWNJ)
    return word


def tesseract_words(traineddata):
    """The words of tesseract's Persian word list, or an empty list with a note
    when its tools or data are not installed."""
    if not os.path.exists(traineddata):
        print(f"no {traineddata}: the tesseract list is skipped", file=sys.stderr)
        return []
    with tempfile.TemporaryDirectory() as tmp:
        prefix = os.path.join(tmp, "fas.")
        try:
            subprocess.run(["combine_tessdata", "-u", traineddata, prefix], check=True, capture_output=True)
            out = os.path.join(tmp, "words.txt")
            subprocess.run(["dawg2wordlist", prefix + "lstm-unicharset", prefix + "lstm-word-dawg", out],
                           check=True, capture_output=True)
        except (OSError, subprocess.CalledProcessError) as e:
            print(f"tesseract's tools failed ({e}): the tesseract list is skipped", file=sys.stderr)
            return []
        with open(out, encoding="utf-8") as f:
            return [normalise(line) for line in f]


def silent_he_derivatives(records, taken):
    """The abstract noun in گی of the nouns and adjectives that end in a silent ه
    (یگانه: یگانگی, کهنه: کهنگی), read from the stem's own reading, where no list
    holds the word: the morphology does not drop the ه before the ending."""
    stems = {}
    for name in ("words.tsv",):
        for fields in read_table(name):
            if len(fields) >= 3:
                stems.setdefault(fields[0], (fields[1], fields[2]))
    for record in records:
        fields = record.split("\t")
        stems.setdefault(fields[0], (fields[1], fields[2]))
    derived = []
    seen = set(taken)
    for word, (phones, tag) in sorted(stems.items()):
        if not word.endswith("ه") or ZWNJ in word or len(word) < 3 or not tag.startswith(("Nc", "Af")):
            continue
        phones = phones.replace("^", "")
        if not phones.endswith("e") or phones.endswith("he"):
            continue
        for ending, ending_phones, new_tag in (("گی", "g:i", "Nc-s"),):
            new_word = word[:-1] + ending
            if new_word in seen:
                continue
            seen.add(new_word)
            derived.append(f"{new_word}\t{phones}{ending_phones}\t{new_tag}\t{NOUN_CODE}\t{GUESS_PROBABILITY}")
    return derived


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--dic", default="/usr/share/hunspell/fa_IR.dic")
    parser.add_argument("--tessdata", default="/usr/share/tesseract-ocr/5/tessdata/fas.traineddata")
    parser.add_argument("-o", "--output", default=OUTPUT)
    args = parser.parse_args()

    with open(args.dic, encoding="utf-8") as f:
        lines = f.read().split("\n")
    listed = set()
    for line in lines[1:]:
        word = normalise(line.split("/")[0])
        if word and LETTERS.match(word):
            listed.add(word)
    myspell = frozenset(listed)
    hand = hand_written_headwords()
    function_words = hand_written_headwords(FUNCTION_WORDS)

    def known(w):
        return w in myspell or w in function_words

    def has(w, *endings):
        return any(w + e in listed or w + ZWNJ + e in listed for e in endings)

    def derived(w):
        # A myspell word is judged against myspell alone, a tesseract word against both.
        stems = myspell if w in myspell else listed
        return any(w.endswith(s) and len(w) > len(s) + 1 and w[: -len(s)] in stems for s in SUFFIXES)

    def two_words(w):
        return any(known(w[:i]) and known(w[i:]) for i in range(2, len(w) - 1))

    def inflected_as_stem(w):
        # myspell lists the word itself with its clitics: it is a stem of its own.
        ends = ["ی", "م", "ت", "ش", "مان", "تان", "شان", "یم", "یت", "یش"]
        return sum(w + e in myspell or w + ZWNJ + e in myspell for e in ends) >= 8

    tesseract = set()
    raw = set(tesseract_words(args.tessdata))
    for w in sorted(raw):
        if not w or not LETTERS.match(w) or len(w) < 2:
            continue
        if w in myspell:
            tesseract.add(w)
            continue
        # A compound myspell writes with ZWNJ is written that way.
        joined = [w[:i] + ZWNJ + w[i:] for i in range(2, len(w) - 1) if w[:i] + ZWNJ + w[i:] in myspell]
        if ZWNJ not in w and joined:
            tesseract.add(joined[0])
            continue
        # What only tesseract lists is judged strictly: two words run together
        # (دراین, جدیدخرید), colloquial verbs (میتونی), a spelling without
        # madda (اثار) or with colloquial ون (دخترونه, آقایون) is left out.
        # Arabic phrases cut at a space leave pieces with ال (التحصیل, العاده).
        if len(w) < 3 or ZWNJ in w or two_words(w) or w.startswith(("می", "نمی", "ال")):
            continue
        if any(w.startswith(first) and known(w[len(first):]) for first in JOINED_FIRST):
            continue
        if w.startswith("ا") and ("آ" + w[1:] in myspell or "آ" + w[1:] in raw):
            continue
        variants = {w.replace("ون", "ان"), ("آ" + w[2:]).replace("ون", "ان") if w.startswith("او") else w}
        if any(v != w and (known(v) or v in raw or derived(v)) for v in variants):
            continue
        if any(w.endswith(end) and len(w) > len(end) + 1 and known(w[: -len(end)] + standard)
               for end, standard in COLLOQUIAL_ENDINGS):
            continue
        tesseract.add(w)
    listed |= tesseract

    espeak = Espeak()
    records = []
    for w in sorted(listed):
        if w in hand or len(w) < 2 or w.startswith(("می" + ZWNJ, "نمی" + ZWNJ)) or w.endswith(ZWNJ):
            continue
        if w not in myspell and any(w.endswith(s) and (derived(w[: -len(s)]) or w[: -len(s)] in listed)
                                    for s in SUFFIXES if len(w) > len(s) + 1):
            continue
        rescued = w in tesseract and ZWNJ not in w and not w.endswith("ها") and derived(w) and inflected_as_stem(w)
        tags = []
        if w.endswith("\u064b"):
            tags.append(("R", ADV_CODE, PROBABILITY))
        else:
            noun = has(w, "ها") or (not w.endswith(("ا", "و", "ه", "ی")) and w + "ان" in listed)
            adjective = has(w, "تر", "ترین")
            if (noun or adjective) and derived(w) and not has(w, "ها") and not rescued:
                continue
            if noun:
                tags.append(("Nc-s", NOUN_CODE, PROBABILITY))
            if adjective:
                tags.append(("Af", ADJ_CODE, PROBABILITY))
        if (not tags and w.endswith("ی") and not w.endswith(("یی", "هی")) and has(w[:-1], "ها")
                and not w[:-1].endswith(("د", "ت", "ها"))):
            # A noun with ی: mostly a relational adjective (ایرانی, شیمیایی).
            tags.append(("Af", ADJ_CODE, GUESS_PROBABILITY))
        if (not tags and ZWNJ in w and not derived(w) and not VERB_PIECE.search(w)
                and all(len(piece) > 1 for piece in w.split(ZWNJ))):
            tags.append(("Nc-s", NOUN_CODE, GUESS_PROBABILITY))
        if not tags and ZWNJ not in w and (rescued or not derived(w)) and not w.startswith(("ب", "ن")):
            # No inflection listed: most such words are nouns; a lower probability
            # lets any other reading win.
            tags.append(("Nc-s", NOUN_CODE, GUESS_PROBABILITY))
        if not tags:
            continue
        phones = to_notation(espeak.phonemes(w))
        if not phones:
            continue
        phones = without_unwritten_ezafe(w, phones)
        if w.endswith(ZWNJ + "\u062c\u0648") and phones.endswith("j:av"):
            # ‌جو after a noun is the seeker (صلح‌جو: solhju), never the air.
            phones = phones[:-2] + "u"
        if tags == [("Af", ADJ_CODE, GUESS_PROBABILITY)] and phones.endswith("ye"):
            # espeak-ng read the ی as an ezafe: after a vowel (آبجوی) the word
            # is the noun with its ezafe, after a consonant (سهوی) the ending i.
            if phones[-3] in "aeiouw:":
                continue
            phones = phones[:-2] + "i"
        if w.endswith("ا") and phones.endswith("an") and all(t[0] == "Nc-s" for t in tags):
            # Tanwin written without its mark (حتما, فعلا): an adverb.
            tags = [("R", ADV_CODE, PROBABILITY)]
        for tag, code, probability in tags:
            records.append(f"{w}\t{phones}\t{tag}\t{code}\t{probability}")

    records += silent_he_derivatives(records, hand | listed)

    with open(args.output, "w", encoding="utf-8") as out:
        out.write("# Generated by tools/lexicon-bootstrap/bootstrap.py from myspell-fa, tesseract-ocr-fas and espeak-ng: do not edit.\n")
        out.write("# Correct a word by writing it into words.tsv and running the script again.\n")
        out.write("# word\tphones\ttag\tcode\tprobability\n")
        out.write("\n".join(records) + "\n")
    print(f"{len(records)} records written to {args.output}", file=sys.stderr)


if __name__ == "__main__":
    main()
