// The description reader: a realistic form read into the expected tree, a
// table of malformed texts and their messages, and truncated or corrupted
// texts that must fail cleanly.
#include <gtest/gtest.h>

#include <memory>

#include "DescriptionParser.h"
#include "Exception.h"

namespace {

using Kind = DescriptionValue::Kind;

// Positions below are counted in this text: keep its layout as it is.
constexpr std::string_view Form =
    "object Form1: TForm1\n"                                        // 1
    "  Left = 113\n"                                                 // 2
    "  Top = -2147483648\n"                                          // 3
    "  Tag = 2147483647\n"                                           // 4
    "  BorderStyle = bsSingle\n"                                     // 5
    "  Caption = 'Kistenflitz'\n"                                    // 6
    "  Font.Height = -11\n"                                          // 7
    "  Font.Name = 'Comic Sans MS'  // the nearest match stands in\n"  // 8
    "  Font.Style = []\n"                                            // 9
    "  Icon = resource 'weihnachtsmann.ico'\n"                       // 10
    "  OnCreate = FormCreate\n"                                      // 11
    "  object Startbild: TLabel\n"                                   // 12
    "    Caption = '    Das Einkaufen ist ''ganz'' einfach: ' +\n"   // 13
    "      'versuche ... Päckchen'\n"                                // 14
    "    Hint = 'Grüße'\n"                                           // 15
    "      + ' // kein Kommentar'\n"                                 // 16
    "    Font.Style = [fsUnderline, fsBold]\n"                       // 17
    "  end\n"                                                        // 18
    "  object TImage\n"                                              // 19
    "    Stretch = True\n"                                           // 20
    "    object Kerze: TImage\n"                                     // 21
    "    end\n"                                                      // 22
    "  end\n"                                                        // 23
    "end\n";                                                         // 24

// Turns the outcome of a parse into text that can be compared. An accepted text yields "(no
// error)", which matches no expected message, so a wrongly accepted text shows up as an ordinary
// mismatch. Exceptions of other types pass through and fail the calling test.
std::string ReadError(std::string_view text) {
    try {
        ParseDescription(text);
    } catch (const EReadError& error) {
        return error.Message();
    }
    return "(no error)";
}

TEST(DescriptionParser, ReadsAFormIntoTheTree) {
    DescriptionObject form = ParseDescription(Form);
    EXPECT_EQ(form.name, "Form1");
    EXPECT_EQ(form.className, "TForm1");
    // Lines and columns both count from 1.
    EXPECT_EQ(form.position, (SourcePosition{1, 1}));

    // One row per property of the form. The fields a kind doesn't use are expected at their
    // defaults: integer 0 for everything but integers, and an empty text for integers and sets.
    struct Expected {
        const char* name;
        Kind kind;
        std::int32_t integer;
        const char* text;
        SourcePosition property;
        SourcePosition value;
    };
    // The smallest integer is written as -2147483647 - 1 because 2147483648 doesn't fit an int,
    // and negating the wider literal would be a narrowing conversion inside the braces. Columns
    // are those of the text above: in "  Left = 113" the name starts at 3 and the value at 10.
    const Expected properties[] = {
        {"Left", Kind::Integer, 113, "", {2, 3}, {2, 10}},
        {"Top", Kind::Integer, -2147483647 - 1, "", {3, 3}, {3, 9}},
        {"Tag", Kind::Integer, 2147483647, "", {4, 3}, {4, 9}},
        {"BorderStyle", Kind::Identifier, 0, "bsSingle", {5, 3}, {5, 17}},
        {"Caption", Kind::String, 0, "Kistenflitz", {6, 3}, {6, 13}},
        {"Font.Height", Kind::Integer, -11, "", {7, 3}, {7, 17}},
        {"Font.Name", Kind::String, 0, "Comic Sans MS", {8, 3}, {8, 15}},
        {"Font.Style", Kind::Set, 0, "", {9, 3}, {9, 16}},
        {"Icon", Kind::Resource, 0, "weihnachtsmann.ico", {10, 3}, {10, 10}},
        {"OnCreate", Kind::Identifier, 0, "FormCreate", {11, 3}, {11, 14}},
    };
    // Must stop the test on a mismatch, since the loop indexes the parsed properties by the
    // expected count.
    ASSERT_EQ(form.properties.size(), std::size(properties));
    for (std::size_t index = 0; index < std::size(properties); ++index) {
        const Expected& want = properties[index];
        const DescriptionProperty& got = form.properties[index];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.value.kind, want.kind);
        EXPECT_EQ(got.value.integer, want.integer);
        EXPECT_EQ(got.value.text, want.text);
        EXPECT_EQ(got.position, want.property);
        // A value's place is its first character, whatever its kind: the minus sign of -11, the
        // opening quote of a string, the bracket of a set, and the word "resource" rather than the
        // file name after it.
        EXPECT_EQ(got.value.position, want.value);
    }
    // Index 7 is Font.Style, whose "[]" is a valid set without members.
    EXPECT_TRUE(form.properties[7].value.items.empty());

    ASSERT_EQ(form.children.size(), 2u);
    const DescriptionObject& label = form.children[0];
    EXPECT_EQ(label.name, "Startbild");
    EXPECT_EQ(label.className, "TLabel");
    EXPECT_EQ(label.position, (SourcePosition{12, 3}));
    ASSERT_EQ(label.properties.size(), 3u);
    // Covers two rules at once: a doubled quote stands for a single one, and a '+' at the end of a
    // line joins the string on the next without adding a line break.
    EXPECT_EQ(label.properties[0].value.text,
              "    Das Einkaufen ist 'ganz' einfach: versuche ... Päckchen");
    // A joined string keeps the place of its first piece.
    EXPECT_EQ(label.properties[0].value.position, (SourcePosition{13, 15}));
    // Here the '+' opens the following line, so the reader has to look past the line end before it
    // can call the value finished. The "//" inside the quotes is text, not a comment.
    EXPECT_EQ(label.properties[1].value.text, "Grüße // kein Kommentar");
    EXPECT_EQ(label.properties[2].name, "Font.Style");
    EXPECT_EQ(label.properties[2].value.kind, Kind::Set);
    EXPECT_EQ(label.properties[2].value.items, (std::vector<std::string>{"fsUnderline", "fsBold"}));
    EXPECT_TRUE(label.children.empty());

    const DescriptionObject& image = form.children[1];
    // With a single word and no colon, the word is the class and the object stays unnamed.
    EXPECT_EQ(image.name, "");
    EXPECT_EQ(image.className, "TImage");
    EXPECT_EQ(image.position, (SourcePosition{19, 3}));
    ASSERT_EQ(image.properties.size(), 1u);
    EXPECT_EQ(image.properties[0].value.text, "True");
    ASSERT_EQ(image.children.size(), 1u);
    EXPECT_EQ(image.children[0].name, "Kerze");
    EXPECT_EQ(image.children[0].position, (SourcePosition{21, 5}));

    // The result points into the object's own property list, so it lasts only as long as that list
    // is unchanged. A name that differs in case isn't found and gives null.
    EXPECT_EQ(FindProperty(label, "Hint"), &label.properties[1]);
    EXPECT_EQ(FindProperty(label, "hint"), nullptr);
}

// The same five lines are read with each line end, and the places must not change: "\r\n" counts
// as one line end, not two, and a lone "\r" counts as well. The byte order mark takes up no
// column, so the object still starts at 1, 1.
TEST(DescriptionParser, AcceptsByteOrderMarkAndEveryLineEnd) {
    for (std::string_view lineEnd : {"\n", "\r\n", "\r"}) {
        std::string text = "\xEF\xBB\xBF" "object A: TB";
        for (std::string_view line : {"  Caption = 'x' +", "    'y'", "  Left = 1", "end"})
            text += std::string(lineEnd) + std::string(line);
        text += lineEnd;
        SCOPED_TRACE(testing::PrintToString(lineEnd));
        DescriptionObject object = ParseDescription(text);
        EXPECT_EQ(object.position, (SourcePosition{1, 1}));
        ASSERT_EQ(object.properties.size(), 2u);
        EXPECT_EQ(object.properties[0].value.text, "xy");
        EXPECT_EQ(object.properties[1].position, (SourcePosition{4, 3}));
        EXPECT_EQ(ReadError(text.substr(0, text.size() - 3 - lineEnd.size())),
                  "Zeile 5, Spalte 1: unerwartetes Ende des Textes: 'end' von Objekt 'A' fehlt");
    }
}

// Only an exact repetition of a property name is a duplicate. Component names follow another rule:
// the malformed texts include "kerze" refused as a duplicate of "Kerze".
TEST(DescriptionParser, PropertyNamesAreCaseSensitive) {
    DescriptionObject object = ParseDescription("object A: TB\n  Left = 1\n  left = 2\nend\n");
    ASSERT_EQ(object.properties.size(), 2u);
    EXPECT_EQ(object.properties[1].name, "left");
}

TEST(DescriptionParser, DepthAndSizeLimitsAreInclusive) {
    // Opens the given number of objects, one to a line, then closes them all. "object T0" names
    // only a class, so the objects are unnamed and can't fail as duplicate components before the
    // depth limit is reached.
    auto nested = [](int depth) {
        std::string text;
        for (int level = 0; level < depth; ++level) text += "object T" + std::to_string(level) + "\n";
        for (int level = 0; level < depth; ++level) text += "end\n";
        return text;
    };
    EXPECT_NO_THROW(ParseDescription(nested(32)));
    EXPECT_EQ(ReadError(nested(33)), "Zeile 33, Spalte 1: die Objekte sind tiefer verschachtelt als 32 Ebenen");
    // A deep attack must fail on the limit, not on the stack.
    EXPECT_EQ(ReadError(nested(50000)).substr(0, 20), "Zeile 33, Spalte 1: ");

    std::string full(Form);
    full += "//";
    // Fills the text up to exactly the maximum. The filler belongs to a comment after the final
    // "end", so size is the only thing tested. The "//" must be appended first, because the length
    // of the filler is computed from what is already there.
    full += std::string(MaximumDescriptionSize - full.size(), 'x');
    EXPECT_NO_THROW(ParseDescription(full));
    full += 'x';
    // One byte too many is reported at the start of the text, not at the byte that crosses the
    // limit.
    EXPECT_EQ(ReadError(full).substr(0, 19), "Zeile 1, Spalte 1: ");
    EXPECT_NE(ReadError(full).find("1 MiB"), std::string::npos) << ReadError(full);
}

// One text that must be refused, and what its message must say. Columns count characters, not
// bytes: after '\xC3\xA4, a single character at column 14, the stray \xC3 is at 15. When adding
// rows, split a literal where a hex escape meets a letter from a to f, as in "\xA4" "ckchen", or
// the escape swallows the letter. A zero byte would end the text early, since the view is made
// from a plain literal.
struct MalformedCase {
    std::string_view text;
    // Compared up to the colon and space, so column 1 can't pass for column 17.
    std::string_view prefix;        // "Zeile L, Spalte C: "
    // Fragments rather than whole messages, so wording around them may change without touching the
    // table.
    std::vector<std::string_view> words;  // must all occur in the message
};

// Texts are one object "A" of class TB unless they say otherwise.
const MalformedCase Malformed[] = {
    {"", "Zeile 1, Spalte 1: ", {"unerwartetes Ende des Textes", "'object'"}},
    {"   \n// nothing\n", "Zeile 3, Spalte 1: ", {"unerwartetes Ende des Textes"}},
    {"Left = 1\n", "Zeile 1, Spalte 1: ", {"erwartet wird 'object'", "'Left'"}},
    {"object\nend\n", "Zeile 1, Spalte 7: ", {"Klassenname", "die Zeile endet"}},
    {"object A:\nend\n", "Zeile 1, Spalte 10: ", {"Klassenname", "die Zeile endet"}},
    {"object A: TB junk\nend\n", "Zeile 1, Spalte 14: ", {"'junk'"}},
    {"object Form1: TForm1\n  object Kerze: TImage\n    Left = 1\n", "Zeile 4, Spalte 1: ",
     {"unerwartetes Ende des Textes: 'end' von Objekt 'Kerze' fehlt"}},
    {"object A: TB\n  object TImage\n", "Zeile 3, Spalte 1: ", {"'end' von Objekt 'TImage' (ohne Namen) fehlt"}},
    {"object A: TB\n  Caption = 'abc\nend\n", "Zeile 2, Spalte 13: ", {"Zeichenkette ohne Ende"}},
    {"object A: TB\n  Caption = 'abc", "Zeile 2, Spalte 13: ", {"Zeichenkette ohne Ende"}},
    {"object A: TB\n  Caption = 'a\xFF'\nend\n", "Zeile 2, Spalte 15: ", {"ungültiges UTF-8", "0xFF"}},
    {"object A: TB\n  Caption = '\xC3\xA4\xC3'\nend\n", "Zeile 2, Spalte 15: ", {"ungültiges UTF-8", "0xC3"}},
    {"object A: TB\n  Caption = '\xC0\xAF'\nend\n", "Zeile 2, Spalte 14: ", {"ungültiges UTF-8"}},      // overlong
    {"object A: TB\n  Caption = '\xED\xA0\x80'\nend\n", "Zeile 2, Spalte 14: ", {"ungültiges UTF-8"}},  // surrogate
    {"object A: TB\n  Caption = '\xF4\x90\x80\x80'\nend\n", "Zeile 2, Spalte 14: ", {"ungültiges UTF-8"}},
    {"object A: TB // \xE4rger\nend\n", "Zeile 1, Spalte 17: ", {"ungültiges UTF-8"}},
    {"object A: TB\n  Left = 2147483648\nend\n", "Zeile 2, Spalte 10: ", {"außerhalb des Bereichs", "2147483648"}},
    {"object A: TB\n  Left = -2147483649\nend\n", "Zeile 2, Spalte 10: ", {"außerhalb des Bereichs"}},
    {"object A: TB\n  Left = 99999999999999999999999999999999\nend\n", "Zeile 2, Spalte 10: ", {"außerhalb des Bereichs"}},
    {"object A: TB\n  Left = 113 abc\nend\n", "Zeile 2, Spalte 14: ", {"'abc'", "nach dem Wert von 'Left'"}},
    {"object A: TB\n  Left = 12.5\nend\n", "Zeile 2, Spalte 12: ", {"'.'", "Wert von 'Left'"}},
    {"object A: TB\n  Left = 12abc\nend\n", "Zeile 2, Spalte 12: ", {"'abc'"}},
    {"object A: TB\n  Caption = 'P\xC3\xA4" "ckchen' x\nend\n", "Zeile 2, Spalte 24: ", {"'x'"}},
    {"object A: TB\n  Caption = 'a' 'b'\nend\n", "Zeile 2, Spalte 17: ", {"eine Zeichenkette", "Wert von 'Caption'"}},
    {"object A: TB\n  Left 113\nend\n", "Zeile 2, Spalte 8: ", {"erwartet wird '='", "'Left'", "die Zahl 113"}},
    {"object A: TB\n  Font.Name\nend\n", "Zeile 2, Spalte 12: ", {"erwartet wird '='", "'Font.Name'", "die Zeile endet"}},
    {"object A: TB\n  Font. = 1\nend\n", "Zeile 2, Spalte 9: ", {"Eigenschaftsname"}},
    {"object A: TB\n  Left =\nend\n", "Zeile 2, Spalte 9: ", {"erwartet wird ein Wert", "die Zeile endet"}},
    {"object A: TB\n  Left = @\nend\n", "Zeile 2, Spalte 10: ", {"erwartet wird ein Wert", "'@'"}},
    {"object A: TB\n  Left = - 1\nend\n", "Zeile 2, Spalte 10: ", {"erwartet wird ein Wert", "'-'"}},
    {"object A: TB\n  Caption = 'a' +\nend\n", "Zeile 3, Spalte 1: ", {"eine Zeichenkette nach '+'", "'end'"}},
    {"object A: TB\n  Caption = 'a' +", "Zeile 2, Spalte 18: ", {"unerwartetes Ende des Textes", "eine Zeichenkette nach '+'"}},
    {"object A: TB\n  Font.Style = [a,]\nend\n", "Zeile 2, Spalte 19: ", {"ein Bezeichner in der Menge"}},
    {"object A: TB\n  Font.Style = [a b]\nend\n", "Zeile 2, Spalte 19: ", {"',' oder ']'"}},
    {"object A: TB\n  Font.Style = [a\nend\n", "Zeile 2, Spalte 18: ", {"',' oder ']'", "die Zeile endet"}},
    {"object A: TB\n  Font.Style = [1]\nend\n", "Zeile 2, Spalte 17: ", {"ein Bezeichner in der Menge"}},
    {"object A: TB\n  Icon = resource\nend\n", "Zeile 2, Spalte 18: ", {"Dateiname in Hochkommas", "die Zeile endet"}},
    {"object A: TB\n  Icon = resource x\nend\n", "Zeile 2, Spalte 19: ", {"Dateiname in Hochkommas"}},
    {"object A: TB\n  = 1\nend\n", "Zeile 2, Spalte 3: ", {"erwartet wird eine Eigenschaft", "'='"}},
    {"object A: TB\n  \x01\nend\n", "Zeile 2, Spalte 3: ", {"Steuerzeichen"}},
    {"object A: TB\n  Left = 1\n  Left = 2\nend\n", "Zeile 3, Spalte 3: ",
     {"doppelte Eigenschaft 'Left'", "Objekt 'A'", "Zeile 2"}},
    {"object A: TB\n  object TImage\n    Font.Name = 'a'\n    Font.Name = 'b'\n  end\nend\n", "Zeile 4, Spalte 5: ",
     {"doppelte Eigenschaft 'Font.Name'", "'TImage' (ohne Namen)"}},
    {"object A: TB\nend\n  Left = 1\n", "Zeile 3, Spalte 3: ", {"nach dem letzten 'end'"}},
    {"object A: TB\nend\nobject C: TD\nend\n", "Zeile 3, Spalte 1: ", {"nach dem letzten 'end'"}},
    {"object A: TB\nend end\n", "Zeile 2, Spalte 5: ", {"nach 'end'"}},
    {"object Form1: TForm1\n  object P: TPanel\n    object Kerze: TImage\n    end\n  end\n"
     "  object kerze: TImage\n  end\nend\n",
     "Zeile 6, Spalte 10: ", {"doppelter Komponentenname 'kerze'", "Zeile 3"}},
    {"object Form1: TForm1\n  object Form1: TImage\n  end\nend\n", "Zeile 2, Spalte 10: ",
     {"doppelter Komponentenname 'Form1'"}},
};

TEST(DescriptionParser, MalformedTextsAreRejectedWithTheirPlace) {
    for (const MalformedCase& c : Malformed) {
        // A text that is accepted comes back as "(no error)" and fails the prefix check below.
        std::string message = ReadError(c.text);
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        // Taking a prefix of a shorter message is allowed and just yields the whole message, so
        // this can't throw.
        EXPECT_EQ(message.substr(0, c.prefix.size()), c.prefix) << "got: " << message;
        for (std::string_view word : c.words)
            EXPECT_NE(message.find(word), std::string::npos)
                << "expected '" << word << "' in: " << message;
    }
}

// Parses from a buffer of exactly the text's size, so that a read past its
// end is caught by the address sanitizer instead of landing on a terminator.
void ParseExactBuffer(std::string_view text) {
    // For an empty text this allocates an array of length zero, which is valid; even a read of the
    // first byte then lies outside it.
    std::unique_ptr<char[]> buffer(new char[text.size()]);
    // Copies the bytes alone and adds no terminator.
    text.copy(buffer.get(), text.size());
    // The tree is dropped, as callers only care whether this returns or throws. The buffer is
    // released either way.
    ParseDescription(std::string_view(buffer.get(), text.size()));
}

TEST(DescriptionParser, EveryTruncationFailsCleanlyUntilTheFinalEnd) {
    // The last "end" closes the form. Every shorter prefix leaves at least that object open.
    const std::size_t finalEnd = Form.rfind("end");
    // Runs from the empty text up to and including the whole one.
    for (std::size_t length = 0; length <= Form.size(); ++length) {
        std::string_view prefix = Form.substr(0, length);
        bool parsed = false;
        try {
            ParseExactBuffer(prefix);
            // Reached only if the parser returned, so the flag separates acceptance from a refusal
            // caught below.
            parsed = true;
        } catch (const EReadError&) {
        }
        // The "end" counts once its three letters are there, and the line end after it is
        // optional. Form closes with "end\n", so exactly the two longest prefixes must parse.
        EXPECT_EQ(parsed, length >= finalEnd + 3) << "cut after " << length << " bytes";
    }
}

// Any exception but EReadError, or a sanitizer report, fails this test.
TEST(DescriptionParser, CorruptedBytesFailCleanly) {
    // Each byte disturbs a different part of the reader: \xC3 begins a two-byte UTF-8 character, a
    // quote opens or closes a string, a line end splits a line, '[', '+' and '-' start or continue
    // values, and zero could be mistaken for the end of the text.
    const char replacements[] = {'\xC3', '\'', '\n', '[', '+', '-', '\0'};
    std::string text(Form);
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char original = text[index];
        for (char replacement : replacements) {
            text[index] = replacement;
            try {
                // Both outcomes are fine, because some replacements leave a valid text, such as a
                // '[' inside a quoted caption. The string is passed with its length, so a zero
                // byte doesn't shorten it.
                ParseExactBuffer(text);
            } catch (const EReadError&) {
            }
        }
        // Puts the byte back before moving on, so each text differs from the form in one place at
        // most.
        text[index] = original;
    }
}

}  // namespace
