#include "services/XmlMarkupGate.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <string>

namespace
{
    enum class Verdict { refused, elementsOnly, admitted };

    std::string nested (int depth)
    {
        std::string text;

        for (int i = 0; i < depth; ++i)
            text += "<e>";

        for (int i = 0; i < depth; ++i)
            text += "</e>";

        return text;
    }

    bool admits (const std::string& text, bool textAdmitted)
    {
        return XmlMarkupGate::admits (reinterpret_cast<const unsigned char*> (text.data()), text.size(), textAdmitted);
    }
}

// What the gate admits, with text inside elements refused (host state, presets) or admitted (the
// settings file). Whatever it admits, JUCE's reader must read and write back without a fault
// (the sanitizer build reports one).
TEST (XmlMarkupGate, AdmitsOnlyWellFormedXmlOfTheKindJuceWrites)
{
    const struct { std::string text; Verdict verdict; } cases[] {
        { "<a/>", Verdict::elementsOnly },
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Preset>\r\n  <Display a=\"1\" b='2'/>\r\n</Preset>\r\n", Verdict::elementsOnly },
        { "<PROPERTIES><VALUE name=\"k\" val=\"x &amp; y &lt; &#10; &#x1F600; caf\xc3\xa9\"/></PROPERTIES>", Verdict::elementsOnly },
        { "<a:b.c-d_e x_1:y.z-w = \"v\"/>", Verdict::elementsOnly },
        { "<_a/>", Verdict::elementsOnly },
        { "<a>text &amp; more &#233;</a>", Verdict::admitted },
        { "<a><b>x</b> <c/></a>", Verdict::admitted },
        { "<a> <b/>\r\n <c/> </a>", Verdict::elementsOnly },
        // No element holds both text and elements: after text, JUCE's single-line writer (which
        // the settings file's values go through) follows a null pointer on an element that
        // holds elements.
        { "<PROPERTIES><VALUE name=\"x\"><e>t<e><e/></e></e></VALUE></PROPERTIES>", Verdict::refused },
        { "<a>t<b/></a>", Verdict::refused },
        { "<a><b/>t</a>", Verdict::refused },
        // Names that are no XML names.
        { "<1R a=\"1\"/>", Verdict::refused },
        { "<a><1R a=\"1\"/></a>", Verdict::refused },
        { "<a 1b=\"1\"/>", Verdict::refused },
        { "<-a/>", Verdict::refused },
        { "<.a/>", Verdict::refused },
        { "<caf\xc3\xa9/>", Verdict::refused },
        { "< a/>", Verdict::refused },
        { "<a$b/>", Verdict::refused },
        // Attributes: name="value" with one '=', each once, blanks between them.
        { "<a b==\"x\"/>", Verdict::refused },
        { "<a b===\"x\"/>", Verdict::refused },
        { "<a b=\"x\"=\"y\"/>", Verdict::refused },
        { "<a b/>", Verdict::refused },
        { "<a b=x/>", Verdict::refused },
        { "<a =\"x\"/>", Verdict::refused },
        { "<a b=\"1\" b=\"2\"/>", Verdict::refused },
        { "<a b=\"1\" c=\"2\" b='3'/>", Verdict::refused },
        { "<a b=\"1\"c=\"2\"/>", Verdict::refused },
        { "<a b=\"1\" / >", Verdict::refused },
        { "<a b=\"x</a>", Verdict::refused },
        { "<a b=\"<\"/>", Verdict::refused },
        // Closing tags must match the open element.
        { "<INNER></ame=>", Verdict::refused },
        { "<INNER></INNER >", Verdict::elementsOnly },
        { "<a><b></a></b>", Verdict::refused },
        { "<a></a></a>", Verdict::refused },
        { "</a>", Verdict::refused },
        { "<a>", Verdict::refused },
        { "<a><b/>", Verdict::refused },
        // Control characters, a zero byte above all, stand nowhere raw.
        { std::string ("<a\0/>", 5), Verdict::refused },
        { std::string ("<a b=\"\0\"/>", 9), Verdict::refused },
        { std::string ("<a>\0</a>", 8), Verdict::refused },
        { "<a b=\"\x01\"/>", Verdict::refused },
        { "<a b=\"\t\r\n\"/>", Verdict::elementsOnly },
        // Entities and references: the predefined five and code points JUCE can hold.
        { "<a b=\"&foo;\"/>", Verdict::refused },
        { "<a b=\"&amp\"/>", Verdict::refused },
        { "<a b=\"&#0;\"/>", Verdict::refused },
        { "<a b=\"&#xD800;\"/>", Verdict::refused },
        { "<a b=\"&#x110000;\"/>", Verdict::refused },
        { "<a b=\"&#1114111;\"/>", Verdict::elementsOnly },
        { "<a b=\"&#x0FFFFFFF;\"/>", Verdict::refused },
        { "<a b=\"&#99999999999;\"/>", Verdict::refused },
        { "<a>&#X4c2</a>", Verdict::refused },
        // No comments, CDATA, DOCTYPE, processing instructions, second roots or stray text.
        { "<a><!-- x --></a>", Verdict::refused },
        { "<a><![CDATA[x]]></a>", Verdict::refused },
        { "<!DOCTYPE a><a/>", Verdict::refused },
        { "<a><?x y?></a>", Verdict::refused },
        { " <?xml version=\"1.0\"?><a/>", Verdict::refused },
        { "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><a/>", Verdict::refused },
        { "<?xml-stylesheet href=\"x\"?><a/>", Verdict::refused },
        { "<a/><b/>", Verdict::refused },
        { "<a/>text", Verdict::refused },
        { "text<a/>", Verdict::refused },
        { "", Verdict::refused },
        { "   ", Verdict::refused },
        // Strict UTF-8.
        { "<a b=\"\xc0\xaf\"/>", Verdict::refused },
        { "<a b=\"\xed\xa0\x80\"/>", Verdict::refused },
        { "<a b=\"\xe2\x96\"/>", Verdict::refused },
        // Depth: the program's own files nest a few elements.
        { nested (XmlMarkupGate::maxDepth), Verdict::elementsOnly },
        { nested (XmlMarkupGate::maxDepth + 1), Verdict::refused },
        { nested (XmlMarkupGate::maxDepth - 1).insert (static_cast<size_t> (3 * (XmlMarkupGate::maxDepth - 1)), "<f/>"), Verdict::elementsOnly },
        { nested (XmlMarkupGate::maxDepth).insert (static_cast<size_t> (3 * XmlMarkupGate::maxDepth), "<f/>"), Verdict::refused },
        { nested (100000), Verdict::refused },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text.substr (0, 200));
        EXPECT_EQ (admits (c.text, false), c.verdict == Verdict::elementsOnly);
        EXPECT_EQ (admits (c.text, true), c.verdict != Verdict::refused);

        if (c.verdict != Verdict::refused)
        {
            juce::XmlDocument document (juce::String::fromUTF8 (c.text.data(), static_cast<int> (c.text.size())));
            const auto xml = document.getDocumentElement();
            ASSERT_NE (xml, nullptr);
            EXPECT_TRUE (document.getLastParseError().isEmpty());
            EXPECT_TRUE (xml->toString().isNotEmpty());
            EXPECT_TRUE (xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).isNotEmpty());
        }
    }
}
