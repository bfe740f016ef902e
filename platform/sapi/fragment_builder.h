#pragma once
// The host's fragment builder: turns what a client asks to speak into the
// list of SAPI text fragments an engine receives, plain text as one fragment,
// or the SAPI XML subset:
//   <bookmark mark="m"/>        a bookmark fragment whose text is the mark
//   <silence msec="n"/>         a silence fragment
//   <spell>...</spell>          spell-out fragments
//   <rate speed="n">, absspeed  rate adjustment (-10 to 10), relative or absolute
//   <volume level="n">          volume 0 to 100
//   <pitch middle="n">, absmiddle  pitch adjustment (-10 to 10)
// Any other tag becomes an unknown-tag fragment holding the tag's text. A tag
// with content applies to it until its closing tag; an empty tag (ending in
// "/>") applies to the rest of the enclosing scope. <?...?> and <!...>
// are skipped. The entities &lt; &gt; &amp; &quot; &apos; and character
// references become one-character fragments of their own, so that every
// fragment's text still maps one to one onto the caller's characters.
//
// Source offsets count characters of the caller's whole input, tags
// included, as SAPI's do.
#include <deque>
#include <memory>
#include <string>

#include "platform/sapi/sapi_types.h"

namespace kel::sapi {

class FragmentList {
public:
    FragmentList() = default;
    FragmentList(const FragmentList&) = delete;
    FragmentList& operator=(const FragmentList&) = delete;

    // Null when the list is empty.
    const SPVTEXTFRAG* First() const { return fragments_.empty() ? nullptr : &fragments_.front(); }
    size_t Count() const { return fragments_.size(); }
    const SPVTEXTFRAG& operator[](size_t i) const { return fragments_[i]; }

    // The state every fragment starts from: speak, volume 100, no adjustments.
    static SPVSTATE DefaultState();

private:
    friend class FragmentListBuilder;
    std::wstring source_;
    std::deque<std::wstring> texts_;
    std::deque<SPVTEXTFRAG> fragments_;
};

// The whole text as one speak fragment (none for empty text).
std::unique_ptr<FragmentList> BuildTextFragments(const std::wstring& text);
// Null with a message in error for a tag without its closing ">", a tag
// attribute without a value, or a number that is not one.
std::unique_ptr<FragmentList> BuildXmlFragments(const std::wstring& xml, std::wstring& error);

} // namespace kel::sapi
