#!/usr/bin/env python3
"""Writes data/lexicon/verb-forms.tsv, the conjugated forms of the verbs in
verbs.tsv: present with می, نمی, ب and ن (and bare for a light verb), the
imperative, past plain, negative and with می and نمی, the past participle with
its perfect forms, and the infinitive; where no other list holds the word, the
agent (آموزنده), the abstract noun of the participle (افتادگی) and the literary
prohibitive with م (مگو). Forms with می are written both with ZWNJ and without
it. A caret after the prefix's vowel
marks the stressed syllable (می, نمی, ب and ن carry the stress). The past with
می is a little less likely than the present it may be written like (می‌برد:
mibarad before mibord).
Run after editing verbs.tsv and commit both files:
    python3 tools/lexicon-verb-forms/verb_forms.py
"""
import os

HERE = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "data", "lexicon")
ZWNJ = "\u200c"
CODE = 82
PROBABILITY = "-2.5"
# The files whose records win over a generated one with the same word and tag.
HAND_WRITTEN = ("closed.tsv", "words.tsv", "names.tsv", "verb-extras.tsv")
PAST_CONTINUOUS_PROBABILITY = "-2.6"
DERIVED_PROBABILITY = "-3.5"
PERSONS = [("م", "am", "1s"), ("ی", "i", "2s"), ("د", "ad", "3s"), ("یم", "im", "1p"), ("ید", "id", "2p"),
           ("ند", "and", "3p")]
PAST_PERSONS = [("م", "am", "1s"), ("ی", "i", "2s"), ("", "", "3s"), ("یم", "im", "1p"), ("ید", "id", "2p"),
                ("ند", "and", "3p")]
PERFECT = [("ام", "?am", "1s"), ("ای", "?i", "2s"), ("ایم", "?im", "1p"), ("اید", "?id", "2p"), ("اند", "?and", "3p")]


def prefixed(prefix_written, prefix_phones, stem_written, stem_phones):
    """ب or ن before a stem: آ and ا become یا and ی (بیایم, نیفتادم)."""
    if stem_written.startswith("آ"):
        return prefix_written + "یا" + stem_written[1:], prefix_phones[0] + "i^" + "y" + stem_phones[1:] \
            if prefix_phones == "bi" else prefix_phones + "^y" + stem_phones[1:]
    if stem_written.startswith("ا"):
        return prefix_written + "ی" + stem_written[1:], \
            (prefix_phones + "^" if prefix_phones != "bi" else "bi^") + "y" + stem_phones[1:]
    return prefix_written + stem_written, prefix_phones + "^" + stem_phones


def main():
    records = []
    # A form the hand-written files already give with its tag is theirs.
    seen = set()
    for name in HAND_WRITTEN:
        with open(os.path.join(HERE, name), encoding="utf-8") as f:
            for line in f:
                fields = line.rstrip("\n").split("\t")
                if len(fields) >= 3 and not line.startswith("#"):
                    seen.add((fields[0], fields[2]))

    # Every word of the other lists: a derived noun is only added where none
    # holds the word, so that it never shadows a reading of theirs.
    listed = set()
    for name in HAND_WRITTEN + ("bootstrap.tsv",):
        with open(os.path.join(HERE, name), encoding="utf-8") as f:
            listed.update(line.split("\t", 1)[0] for line in f if not line.startswith("#"))

    def add(word, phones, tag, code=CODE, probability=PROBABILITY):
        if (word, tag) in seen:
            return
        seen.add((word, tag))
        records.append(f"{word}\t{phones}\t{tag}\t{code}\t{probability}")

    with open(os.path.join(HERE, "verbs.tsv"), encoding="utf-8") as f:
        rows = [l.rstrip("\n").split("\t") for l in f if l.strip() and not l.startswith("#")]
    for row in rows:
        past, past_ph, pres, pres_ph, subj = row[:5]
        flags = row[5].split(",") if len(row) > 5 else []
        # Present.
        for end, end_ph, pn in PERSONS:
            stem_end_ph = pres_ph + end_ph
            if "nomi" in flags:
                add(pres + end, stem_end_ph, f"Vmip{pn}")
                w, ph = prefixed("ن", "na", pres + end, stem_end_ph)
                add(w, ph, f"Vmip{pn}--y")
            else:
                for sep in (ZWNJ, ""):
                    add("می" + sep + pres + end, "mi^" + stem_end_ph, f"Vmip{pn}")
                    add("نمی" + sep + pres + end, "ne^mi" + stem_end_ph, f"Vmip{pn}--y")
            if "nosubj" not in flags:
                w, ph = prefixed("ب", subj, pres + end, stem_end_ph)
                add(w, ph, f"Vmsp{pn}")
                w, ph = prefixed("ن", "na", pres + end, stem_end_ph)
                add(w, ph, f"Vmsp{pn}--y")
                # After the noun of a compound verb the subjunctive drops ب (کار کند).
                if "light" in flags:
                    add(pres + end, stem_end_ph, f"Vmsp{pn}")
        # Imperative: with ب, with ن, and for a light verb bare after the noun
        # of a compound verb (استفاده کنید). The singular of a stem written
        # with its glide (گوی, آی) is irregular (بگو, بیا) and left to the
        # hand-written files.
        if "nosubj" not in flags:
            for end, end_ph, pn in (("", "", "2s"), ("ید", "id", "2p")):
                if not end and pres.endswith("ی"):
                    continue
                # A stem ending in و is said ow at the end of the word (شو, بشنو).
                stem_ph = pres_ph[:-2] + "ow" if not end and pres.endswith("و") and pres_ph.endswith("av") \
                    else pres_ph
                w, ph = prefixed("ب", subj, pres + end, stem_ph + end_ph)
                add(w, ph, f"Vmm{pn}")
                w, ph = prefixed("ن", "na", pres + end, stem_ph + end_ph)
                add(w, ph, f"Vmm{pn}--y")
                if "light" in flags:
                    add(pres + end, stem_ph + end_ph, f"Vmm{pn}")
                # The literary prohibitive with م (مگو, مپندارید), where no list holds the word.
                w, ph = prefixed("م", "ma", pres + end, stem_ph + end_ph)
                if w not in listed:
                    add(w, ph, f"Vmm{pn}--y", probability=DERIVED_PROBABILITY)
        # Past.
        for end, end_ph, pn in PAST_PERSONS:
            add(past + end, past_ph + end_ph, f"Vmis{pn}")
            w, ph = prefixed("ن", "na", past + end, past_ph + end_ph)
            add(w, ph, f"Vmis{pn}--y")
            for sep in (ZWNJ, ""):
                add("می" + sep + past + end, "mi^" + past_ph + end_ph, f"Vmis{pn}",
                    probability=PAST_CONTINUOUS_PROBABILITY)
                add("نمی" + sep + past + end, "ne^mi" + past_ph + end_ph, f"Vmis{pn}--y",
                    probability=PAST_CONTINUOUS_PROBABILITY)
        # Participle, perfect and infinitive.
        add(past + "ه", past_ph + "e", "Vmps")
        w, ph = prefixed("ن", "na", past + "ه", past_ph + "e")
        add(w, ph, "Vmps--y")
        for end, end_ph, pn in PERFECT:
            add(past + "ه" + ZWNJ + end, past_ph + "e" + end_ph, f"Vmis{pn}")
            add(w + ZWNJ + end, ph + end_ph, f"Vmis{pn}--y")
        add(past + "ن", past_ph + "an", "Nc-s", 83, "-3")
        # Nouns from the stems: the agent (آموزنده) and the abstract noun of the
        # participle (افتادگی).
        for word, phones, tag in ((pres + "نده", pres_ph + "ande", "Nc-s"),
                                  (past + "گی", past_ph + "eg:i", "Nc-s")):
            if word not in listed:
                add(word, phones, tag, 83, DERIVED_PROBABILITY)

    with open(os.path.join(HERE, "verb-forms.tsv"), "w", encoding="utf-8") as out:
        out.write("# Generated by tools/lexicon-verb-forms/verb_forms.py from verbs.tsv: do not edit.\n")
        out.write("# word\tphones\ttag\tcode\tprobability\n")
        out.write("\n".join(records) + "\n")


if __name__ == "__main__":
    main()
