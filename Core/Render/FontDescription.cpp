/*
 * Parses an XML bitmap-font description into a FontDescription, checking each required attribute
 * and the cross references between pages, glyphs and kernings. AttributeReader reads one element's
 * attributes and keeps only the first failure, which it logs and copies, with the element's line,
 * into the optional Failure. The file-level Fail does the same for structural errors. Parse builds
 * into a local object and assigns it to *this only when everything has succeeded, so a failed
 * parse leaves the previous description intact.
 */
#include "Core/Render/FontDescription.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConv.h"
#include "Core/File/Path.h"

#include <cmath>
#include <tinyxml2.h>

#include <cstdlib>

namespace render
{
namespace
{
using tinyxml2::XMLElement;

// Reads required attributes of one element; the first failure sticks and names the attribute.
class AttributeReader
{
public:
    // failure may be null; mSource only labels the log lines.
    AttributeReader(const XMLElement* element, WStringView source, FontDescription::Failure* failure)
        : mElement(element), mSource(source), mFailure(failure)
    {
    }

    VNResultEnum Result() const { return mResult; }

    // The finite check runs only when the value parsed, so a missing attribute is reported as
    // missing rather than malformed.
    void Float(const char* name, float& out)
    {
        Check(name, mElement->QueryFloatAttribute(name, &out));
        // The XML reader accepts "nan" and "inf"; no size or position of a glyph may be either.
        if (mResult == VN_OK && !std::isfinite(out))
        {
            out = 0.0f;
            Fail(name, VN_BAD_NUMBER);
        }
    }
    void Unsigned(const char* name, uint32_t& out)
    {
        Check(name, mElement->QueryUnsignedAttribute(name, &out));
    }
    void Bool(const char* name, bool& out) { Check(name, mElement->QueryBoolAttribute(name, &out)); }
    void String(const char* name, std::string& out)
    {
        // Only an absent attribute fails here; an empty value is accepted.
        const char* value = mElement->Attribute(name);
        if (value)
            out = value;
        else
            Check(name, tinyxml2::XML_NO_ATTRIBUTE);
    }
    // "a,b,c": exactly N comma-separated integers.
    template <size_t N> void Integers(const char* name, std::array<int32_t, N>& out)
    {
        std::string text;
        String(name, text);
        if (mResult != VN_OK)
            return;
        // With N 3, "4,5,6" fills all three values. "4,5" fails at the second value, which ends at
        // the string's end instead of at a comma. "4,,6" fails because no digits were read, and
        // "4,5,6,7" fails because the last value is followed by a comma. strtol skips leading
        // blanks, so "4, 5, 6" passes.
        const char* p = text.c_str();
        for (size_t i = 0; i < N; ++i)
        {
            char* end = nullptr;
            long value = std::strtol(p, &end, 10);
            bool last = i + 1 == N;
            if (end == p || (last ? *end != '\0' : *end != ','))
            {
                Fail(name, VN_BAD_NUMBER);
                return;
            }
            out[i] = static_cast<int32_t>(value);
            p = end + 1;
        }
    }

private:
    void Check(const char* name, tinyxml2::XMLError error)
    {
        // The first failure sticks: later checks return here, so the log and Failure name the
        // earliest problem.
        if (error == tinyxml2::XML_SUCCESS || mResult != VN_OK)
            return;
        // A value of the wrong type is malformed (VN_BAD_NUMBER); any other error, such as an
        // absent attribute, is missing (VN_FAIL).
        Fail(name, error == tinyxml2::XML_WRONG_ATTRIBUTE_TYPE ? VN_BAD_NUMBER : VN_FAIL);
    }
    void Fail(const char* name, VNResultEnum result)
    {
        mResult = result;
        const char* what = result == VN_BAD_NUMBER ? "malformed" : "missing";
        VN_LOG(u"%s: attribute '%s' of <%s> is %s\n", mSource, name, mElement->Name(),
               result == VN_BAD_NUMBER ? u"malformed" : u"missing");
        if (mFailure)
            *mFailure = {mElement->GetLineNum(),
                         std::string("attribute '") + name + "' of <" + mElement->Name() + "> is " + what};
    }

    const XMLElement* mElement;
    WStringView mSource;
    FontDescription::Failure* mFailure;
    VNResultEnum mResult = VN_OK;
};

// Structural failure: with no element the Failure line is 1. It always returns VN_FAIL, so callers
// can return its result directly.
VNResultEnum Fail(WStringView source, const char16_t* what, const XMLElement* at,
                  FontDescription::Failure* failure)
{
    VN_LOG(u"%s: %s\n", source, what);
    if (failure)
        *failure = {at ? at->GetLineNum() : 1, base::ToUtf8(what)};
    return VN_FAIL;
}
} // namespace

VNResultEnum FontDescription::Parse(std::string_view xml, WStringView source, Failure* failure)
{
    FontDescription parsed;
    VNResultEnum result = VN_OK;

    tinyxml2::XMLDocument doc;
    // XML syntax errors report the parser's own line and message.
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
    {
        VN_LOG(u"%s: font description is not valid XML: %s\n", source, doc.ErrorStr());
        if (failure)
            *failure = {doc.ErrorLineNum(), std::string("not valid XML: ") + doc.ErrorStr()};
        return VN_FAIL;
    }
    const XMLElement* root = doc.FirstChildElement("font");
    if (!root)
        return Fail(source, u"no <font> element", nullptr, failure);

    const XMLElement* info = root->FirstChildElement("info");
    if (!info)
        return Fail(source, u"no <info> element", root, failure);
    {
        AttributeReader r(info, source, failure);
        bool unicode = false;
        r.String("face", parsed.face);
        r.Float("size", parsed.size);
        r.Bool("bold", parsed.bold);
        r.Bool("italic", parsed.italic);
        r.String("charset", parsed.charset);
        r.Bool("unicode", unicode);
        r.Float("stretchH", parsed.stretchH);
        r.Bool("smooth", parsed.smooth);
        r.Unsigned("aa", parsed.aa);
        r.Integers("padding", parsed.padding);
        r.Integers("spacing", parsed.spacing);
        r.Unsigned("outline", parsed.outline);
        // All the attributes are read before the result is checked; the reader has kept the first
        // failure.
        if ((result = r.Result()) != VN_OK)
            return result;
        // A description whose unicode attribute is false is refused even when every attribute
        // parsed.
        if (!unicode)
            return Fail(source, u"only unicode fonts can be drawn", info, failure);
    }

    const XMLElement* common = root->FirstChildElement("common");
    if (!common)
        return Fail(source, u"no <common> element", root, failure);
    {
        AttributeReader r(common, source, failure);
        uint32_t pages = 0, packed = 0, alpha = 0, red = 0, green = 0, blue = 0;
        r.Float("lineHeight", parsed.lineHeight);
        r.Float("base", parsed.base);
        r.Float("scaleW", parsed.scaleW);
        r.Float("scaleH", parsed.scaleH);
        r.Unsigned("pages", pages);
        r.Unsigned("packed", packed);
        r.Unsigned("alphaChnl", alpha);
        r.Unsigned("redChnl", red);
        r.Unsigned("greenChnl", green);
        r.Unsigned("blueChnl", blue);
        if ((result = r.Result()) != VN_OK)
            return result;
        // Glyph shapes in alpha and white colour channels is the only layout the shaders expect.
        if (packed != 0 || alpha != 0 || red != 4 || green != 4 || blue != 4)
            return Fail(source,
                        u"font must be unpacked with glyphs in alpha (alphaChnl 0, colour channels 4)",
                        common, failure);
        // The page count sizes pageFiles, and page ids and glyph pages are then checked against
        // that size: pages 2 allows ids 0 and 1.
        if (pages > 256)
            return Fail(source, u"too many pages", common, failure);
        parsed.pageFiles.resize(pages);
    }

    const XMLElement* pages = root->FirstChildElement("pages");
    if (!pages)
        return Fail(source, u"no <pages> element", root, failure);
    // Pages may come in any order, and a repeated id overwrites the earlier file name.
    for (const XMLElement* page = pages->FirstChildElement("page"); page;
         page = page->NextSiblingElement("page"))
    {
        AttributeReader r(page, source, failure);
        uint32_t id = 0;
        std::string file;
        r.Unsigned("id", id);
        r.String("file", file);
        if ((result = r.Result()) != VN_OK)
            return result;
        if (id >= parsed.pageFiles.size())
            return Fail(source, u"page id beyond the page count", page, failure);
        // Page file names must stay inside the font's folder, since page paths are formed from
        // that folder and the file name.
        if (!file::IsConfinedPath(base::FromUtf8(file)))
            return Fail(source, u"page file leads out of the font's folder", page, failure);
        parsed.pageFiles[id] = base::FromUtf8(file);
    }

    const XMLElement* chars = root->FirstChildElement("chars");
    if (!chars)
        return Fail(source, u"no <chars> element", root, failure);
    // A repeated character id overwrites the earlier glyph; ids are stored as 16-bit keys.
    for (const XMLElement* c = chars->FirstChildElement("char"); c; c = c->NextSiblingElement("char"))
    {
        AttributeReader r(c, source, failure);
        uint32_t id = 0;
        Glyph g;
        // Every listed attribute is required, page and chnl included.
        r.Unsigned("id", id);
        r.Float("x", g.x);
        r.Float("y", g.y);
        r.Float("width", g.width);
        r.Float("height", g.height);
        r.Float("xoffset", g.xoffset);
        r.Float("yoffset", g.yoffset);
        r.Float("xadvance", g.xadvance);
        r.Unsigned("page", g.page);
        r.Unsigned("chnl", g.chnl);
        if ((result = r.Result()) != VN_OK)
            return result;
        // A glyph on a page that does not exist would be drawn from no texture.
        if (g.page >= parsed.pageFiles.size())
            return Fail(source, u"glyph on a page beyond the page count", c, failure);
        parsed.glyphs[static_cast<uint16_t>(id)] = g;
    }

    // Kernings are optional. Each pair is stored on its second character and keyed by the first:
    // first 65, second 86 and amount -2 set glyphs[86].kerning[65] to -2. Only the second
    // character must exist.
    if (const XMLElement* kernings = root->FirstChildElement("kernings"))
        for (const XMLElement* k = kernings->FirstChildElement("kerning"); k;
             k = k->NextSiblingElement("kerning"))
        {
            AttributeReader r(k, source, failure);
            uint32_t first = 0, second = 0;
            float amount = 0.0f;
            r.Unsigned("first", first);
            r.Unsigned("second", second);
            r.Float("amount", amount);
            if ((result = r.Result()) != VN_OK)
                return result;
            auto glyph = parsed.glyphs.find(static_cast<uint16_t>(second));
            if (glyph == parsed.glyphs.end())
                return Fail(source, u"kerning for a character the font lacks", k, failure);
            // A repeated pair overwrites the earlier amount.
            glyph->second.kerning[static_cast<uint16_t>(first)] = amount;
        }

    *this = std::move(parsed);
    return VN_OK;
}
} // namespace render
