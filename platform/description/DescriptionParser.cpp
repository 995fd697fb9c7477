// The description reader: a lexer that validates UTF-8 and tracks lines and
// columns, and a recursive-descent parser with a depth limit. The text is
// untrusted; every malformation ends in EReadError, never in a crash.
#include "DescriptionParser.h"

#include <cstdint>
#include <map>

#include "Exception.h"

namespace {

// Keywords have no kind of their own: they arrive as Identifier and the parser compares their
// text. Other is a character the grammar has no use for; the lexer hands it on, so that the parser
// can say what it expected in that place.
enum class TokenKind { Identifier, Integer, String, Symbol, Other, EndOfText };

// A token owns a copy of its text, so it stays valid while the lexer moves on. The defaults
// already describe the end of the text, which lets Next return early there with just the positions
// set.
struct Token {
    TokenKind kind = TokenKind::EndOfText;
    std::string text;  // Identifier: the name; String: the decoded text; else the source
    std::int32_t integer = 0;
    char symbol = 0;
    SourcePosition position;
    SourcePosition end;        // just past the token
    bool firstOnLine = false;  // nothing but blanks and comments before it on its line
};

[[noreturn]] void Fail(SourcePosition position, const std::string& what) {
    throw EReadError("Zeile " + std::to_string(position.line) + ", Spalte " +
                     std::to_string(position.column) + ": " + what);
}

// Names quoted in messages are cut so that a megabyte of junk does not
// become a megabyte of message; identifiers are ASCII, so any cut is clean.
std::string Quoted(std::string_view name) {
    // Counted in bytes: a name of 40 is shown whole, one of 41 as its first 40 followed by dots.
    constexpr std::size_t Longest = 40;
    if (name.size() <= Longest) return "'" + std::string(name) + "'";
    return "'" + std::string(name.substr(0, Longest)) + "...'";
}

// Spelled out as ASCII ranges so that the result depends neither on the locale nor on whether char
// is signed; a byte of a multi-byte character is never a letter here.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = ToLowerAscii(c);
    return lower;
}

class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    // Skips to the next token, then picks its kind from the first character. Once the end is
    // reached, each further call returns EndOfText again.
    Token Next() {
        SkipBlanksAndComments();
        Token token;
        token.position = position_;
        // Read and cleared together: a line break sets the flag, and the first token after it
        // takes it. The parser needs this because entries end with their line, yet no token stands
        // for a line break.
        token.firstOnLine = lineStart_;
        lineStart_ = false;
        if (AtEnd()) {
            token.end = position_;
            return token;
        }
        char c = Peek();
        std::size_t start = offset_;
        if (IsLetter(c)) {
            while (!AtEnd() && (IsLetter(Peek()) || IsDigit(Peek()))) Advance();
            token.kind = TokenKind::Identifier;
            token.text = text_.substr(start, offset_ - start);
        } else if (IsDigit(c) || (c == '-' && IsDigit(Peek(1)))) {
            // A minus belongs to a number only when a digit follows directly: "-5" is one Integer,
            // while in "- 5" the minus becomes an Other token.
            LexInteger(token);
        } else if (c == '\'') {
            LexString(token);
        } else if (c == ':' || c == '=' || c == '.' || c == '+' || c == '[' || c == ']' ||
                   c == ',') {
            Advance();
            token.kind = TokenKind::Symbol;
            token.symbol = c;
            token.text = std::string(1, c);
        } else {
            // Advance takes a whole UTF-8 character, so the text of an Other token can be several
            // bytes long and is still quoted whole in a message.
            Advance();
            token.kind = TokenKind::Other;
            token.text = text_.substr(start, offset_ - start);
        }
        token.end = position_;
        return token;
    }

private:
    bool AtEnd() const { return offset_ >= text_.size(); }
    // Past the end this gives a zero character. A zero byte in the text looks the same, so the
    // loops test AtEnd to learn whether the text is over.
    char Peek(std::size_t ahead = 0) const {
        return offset_ + ahead < text_.size() ? text_[offset_ + ahead] : '\0';
    }
    unsigned char Byte(std::size_t at) const {
        return at < text_.size() ? static_cast<unsigned char>(text_[at]) : 0;
    }

    // Length of the well-formed UTF-8 sequence at the current offset:
    // no overlong forms, no surrogates, nothing above U+10FFFF.
    std::size_t SequenceLength() const {
        unsigned char lead = Byte(offset_);
        if (lead < 0x80) return 1;
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // After E0 a second byte below A0 would encode a value under U+0800, which has a
            // shorter form.
            if (lead == 0xE0) low = 0xA0;
            // ED followed by A0 or more would be a surrogate, U+D800 to U+DFFF.
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            // F4 90 would already be U+110000, one past the last code point.
            if (lead == 0xF4) high = 0x8F;
        } else {
            // Lands here for a continuation byte without a lead (80 to BF), for C0 and C1, which
            // could only start overlong forms, and for F5 and above.
            InvalidUtf8();
        }
        // Checked before the following bytes are looked at, so a character cut off by the end of
        // the text is reported as invalid.
        if (offset_ + length > text_.size()) InvalidUtf8();
        unsigned char second = Byte(offset_ + 1);
        if (second < low || second > high) InvalidUtf8();
        for (std::size_t index = 2; index < length; ++index) {
            unsigned char continuation = Byte(offset_ + index);
            if (continuation < 0x80 || continuation > 0xBF) InvalidUtf8();
        }
        return length;
    }

    // Advance moves the position only after SequenceLength has returned, so the error points at
    // the start of the bad character and names its first byte, even when a later byte is the wrong
    // one.
    [[noreturn]] void InvalidUtf8() const {
        static constexpr char Hex[] = "0123456789ABCDEF";
        unsigned char lead = Byte(offset_);
        std::string byte = {'0', 'x', Hex[lead >> 4], Hex[lead & 0xF]};
        Fail(position_, "ungültiges UTF-8 (Byte " + byte + ")");
    }

    // One character, or one line break (CR, LF or CR LF).
    void Advance() {
        char c = Peek();
        if (IsLineBreak(c)) {
            ++offset_;
            // CR LF counts as one break; otherwise line numbers would run twice as fast in such a
            // text.
            if (c == '\r' && Peek() == '\n') ++offset_;
            ++position_.line;
            position_.column = 1;
            return;
        }
        // The validation happens here, as the offset moves, so comments and strings are checked
        // too. The column grows by one per code point, however many bytes it takes.
        offset_ += SequenceLength();
        ++position_.column;
    }

    void SkipBlanksAndComments() {
        while (!AtEnd()) {
            char c = Peek();
            if (c == ' ' || c == '\t') {
                Advance();
            } else if (IsLineBreak(c)) {
                Advance();
                // Blanks and comments leave the flag alone, so a token after an indent still
                // counts as first on its line. A comment stops before its line break, which the
                // next turn of the loop then handles here.
                lineStart_ = true;
            } else if (c == '/' && Peek(1) == '/') {
                while (!AtEnd() && !IsLineBreak(Peek())) Advance();
            } else {
                return;
            }
        }
    }

    void LexInteger(Token& token) {
        std::size_t start = offset_;
        bool negative = Peek() == '-';
        if (negative) Advance();
        // Capped accumulation: past the cap the value is out of range anyway,
        // and a thousand digits must not overflow the accumulator.
        constexpr std::uint64_t Cap = std::uint64_t{1} << 31;
        std::uint64_t magnitude = 0;
        while (!AtEnd() && IsDigit(Peek())) {
            // The last step that still multiplies starts from at most 2^31, so the result stays
            // near 2 * 10^10, far within 64 bits. Further digits are consumed but no longer
            // counted.
            if (magnitude <= Cap) magnitude = magnitude * 10 + static_cast<std::uint64_t>(Peek() - '0');
            Advance();
        }
        std::string_view literal = text_.substr(start, offset_ - start);
        // The negative side reaches one further: 2147483648 passes with a minus and is refused
        // without one.
        if (magnitude > (negative ? Cap : Cap - 1)) {
            std::string shown = literal.size() <= 24 ? std::string(literal)
                                                     : std::string(literal.substr(0, 24)) + "...";
            Fail(token.position,
                 "die Zahl " + shown + " liegt außerhalb des Bereichs -2147483648 bis 2147483647");
        }
        token.kind = TokenKind::Integer;
        token.text = literal;
        // Negated in 64 bits, because 2147483648 does not fit into 32 bits until it carries its
        // minus.
        std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude)
                                      : static_cast<std::int64_t>(magnitude);
        token.integer = static_cast<std::int32_t>(value);
    }

    // Decodes a quoted string, in which a doubled quote stands for one: 'a''b' gives a'b, and ''
    // gives the empty string. There are no other escapes, and the string must close on its own
    // line.
    void LexString(Token& token) {
        Advance();  // the opening quote
        std::string decoded;
        while (true) {
            if (AtEnd() || IsLineBreak(Peek()))
                Fail(token.position, "Zeichenkette ohne Ende: das schließende Hochkomma fehlt in ihrer Zeile");
            if (Peek() == '\'') {
                Advance();
                // The quote just passed closes the string unless another follows directly. At the
                // end of the text Peek gives zero, which closes it as well.
                if (Peek() != '\'') break;
                decoded += '\'';
                Advance();
                continue;
            }
            std::size_t start = offset_;
            Advance();
            decoded += text_.substr(start, offset_ - start);
        }
        token.kind = TokenKind::String;
        token.text = std::move(decoded);
    }

    // A view, not a copy: the text must outlive the lexer.
    std::string_view text_;
    std::size_t offset_ = 0;
    SourcePosition position_{1, 1};
    bool lineStart_ = true;
};

std::string Describe(const Token& token) {
    switch (token.kind) {
        case TokenKind::Identifier: return Quoted(token.text);
        case TokenKind::Integer: return "die Zahl " + token.text;
        case TokenKind::String: return "eine Zeichenkette";
        case TokenKind::Symbol: return "'" + token.text + "'";
        case TokenKind::EndOfText: return "das Ende des Textes";
        case TokenKind::Other: break;
    }
    // Only Other gets this far, and it holds at least one byte. Control characters are named
    // rather than copied into the message.
    unsigned char lead = static_cast<unsigned char>(token.text[0]);
    if (lead < 0x20 || lead == 0x7F) return "ein Steuerzeichen";
    return "das Zeichen '" + token.text + "'";
}

// Also used while the object is still being read, so it relies only on the name and class, which
// are known before the first entry.
std::string DescribeObject(const DescriptionObject& object) {
    if (object.name.empty()) return "Objekt " + Quoted(object.className) + " (ohne Namen)";
    return "Objekt " + Quoted(object.name);
}

// Recursive descent with one token of lookahead. Each Parse method starts with current_ on its
// first token and leaves it just behind its last; the first error throws, so no partial tree is
// returned.
class Parser {
public:
    // Loads the first token, so a fault at the very start already throws from the constructor.
    explicit Parser(std::string_view text) : lexer_(text) { Advance(); }

    DescriptionObject ParseRoot() {
        if (!IsKeyword("object")) Expected("'object' am Anfang der Beschreibung", false);
        DescriptionObject root = ParseObject(1);
        // Blanks and comments may follow the last 'end', as the lexer skips them; a second object
        // may not.
        if (current_.kind != TokenKind::EndOfText)
            Fail(current_.position,
                 "unerwartet: " + Describe(current_) + " nach dem letzten 'end' von " +
                     DescribeObject(root) + "; eine Beschreibung hält genau ein oberstes Objekt");
        return root;
    }

private:
    void Advance() {
        // Kept so that Expected can point to where a line stopped, rather than to the first token
        // of a later one.
        previousEnd_ = current_.end;
        current_ = lexer_.Next();
    }

    // Compared exactly, so "Object" or "END" is an ordinary identifier. A word is a keyword only
    // where the parser asks for it: "end" may still be the value of a property.
    bool IsKeyword(std::string_view keyword) const {
        return current_.kind == TokenKind::Identifier && current_.text == keyword;
    }
    bool IsSymbol(char symbol) const {
        return current_.kind == TokenKind::Symbol && current_.symbol == symbol;
    }
    bool OnThisLine() const { return current_.kind != TokenKind::EndOfText && !current_.firstOnLine; }

    // Reports what was expected where the current token stands; with
    // sameLine, a token on a later line counts as the end of this line.
    [[noreturn]] void Expected(const std::string& what, bool sameLine) const {
        // Tested first because the end of the text may itself be first on its line and would
        // otherwise be reported as a line that ends.
        if (current_.kind == TokenKind::EndOfText)
            Fail(current_.position, "unerwartetes Ende des Textes; erwartet wird " + what);
        if (sameLine && current_.firstOnLine)
            Fail(previousEnd_, "erwartet wird " + what + ", doch die Zeile endet");
        Fail(current_.position, "erwartet wird " + what + ", gefunden: " + Describe(current_));
    }

    std::string TakeIdentifier(const std::string& what) {
        if (!OnThisLine() || current_.kind != TokenKind::Identifier) Expected(what, true);
        std::string name = std::move(current_.text);
        Advance();
        return name;
    }

    void ExpectEndOfLine(const std::string& after) const {
        if (OnThisLine())
            Fail(current_.position, "unerwartet: " + Describe(current_) + " nach " + after +
                                        "; jeder Eintrag steht in einer eigenen Zeile");
    }

    DescriptionObject ParseObject(int depth) {
        DescriptionObject object;
        object.position = current_.position;
        // The root has depth 1, so 32 levels pass and the 33rd fails. The check comes before any
        // further descent and so bounds the recursion on the stack.
        if (depth > MaximumDescriptionDepth)
            Fail(object.position, "die Objekte sind tiefer verschachtelt als " +
                                      std::to_string(MaximumDescriptionDepth) + " Ebenen");
        Advance();  // 'object'
        // Taken before the name is consumed, so that a duplicate is reported at the name and not
        // at 'object'.
        SourcePosition namePosition = current_.position;
        std::string first = TakeIdentifier("ein Komponenten- oder Klassenname nach 'object'");
        // The colon decides what the first identifier was: "object Label1: TLabel" gives name and
        // class, "object TLabel" a class without a name.
        if (OnThisLine() && IsSymbol(':')) {
            Advance();
            object.name = std::move(first);
            object.className = TakeIdentifier("ein Klassenname nach " + Quoted(object.name) + ":");
            // Registered before the children are read, so a child that repeats the name of an
            // enclosing object is the one reported.
            RegisterName(object.name, namePosition);
        } else {
            object.className = std::move(first);
        }
        ExpectEndOfLine("dem Klassennamen " + Quoted(object.className));

        // Remembers where each property of this object was first set. Names are compared exactly,
        // unlike component names, so "Caption" and "caption" do not collide here.
        std::map<std::string, SourcePosition, std::less<>> propertyLines;
        while (true) {
            if (current_.kind == TokenKind::EndOfText)
                Fail(current_.position, "unerwartetes Ende des Textes: 'end' von " +
                                            DescribeObject(object) + " fehlt");
            // Both keywords are tested before the general identifier, so no property can be called
            // "end" or "object".
            if (IsKeyword("end")) {
                Advance();
                ExpectEndOfLine("'end'");
                return object;
            }
            if (IsKeyword("object")) {
                // Properties may also follow a child; each kind goes into its own list, so their
                // order relative to each other is not kept.
                object.children.push_back(ParseObject(depth + 1));
                continue;
            }
            if (current_.kind != TokenKind::Identifier)
                Expected("eine Eigenschaft, 'object' oder 'end' in " + DescribeObject(object), false);
            DescriptionProperty property = ParseProperty();
            // On a repeated name try_emplace leaves the first entry in place, which supplies the
            // line for the message. It must run before the property is moved away below.
            auto [entry, inserted] = propertyLines.try_emplace(property.name, property.position);
            if (!inserted)
                Fail(property.position, "doppelte Eigenschaft " + Quoted(property.name) + " in " +
                                            DescribeObject(object) + " (zuerst gesetzt in Zeile " +
                                            std::to_string(entry->second.line) + ")");
            object.properties.push_back(std::move(property));
        }
    }

    // Component names are looked up without regard to case, so two that
    // differ only in case would be the same component to the builder.
    void RegisterName(const std::string& name, SourcePosition position) {
        auto [entry, inserted] = componentNames_.try_emplace(LowerAscii(name), position);
        if (!inserted)
            Fail(position, "doppelter Komponentenname " + Quoted(name) + " (zuerst vergeben in Zeile " +
                               std::to_string(entry->second.line) + ")");
    }

    DescriptionProperty ParseProperty() {
        DescriptionProperty property;
        property.position = current_.position;
        // The caller has already checked that this is an identifier; Advance then replaces the
        // moved-from token.
        property.name = std::move(current_.text);
        Advance();
        // Blanks around a dot are dropped: "Font . Height" is stored as "Font.Height" and so
        // counts as a duplicate of the plain spelling.
        while (OnThisLine() && IsSymbol('.')) {
            Advance();
            property.name += '.';
            property.name += TakeIdentifier("ein Eigenschaftsname nach " + Quoted(property.name));
        }
        if (!OnThisLine() || !IsSymbol('='))
            Expected("'=' nach dem Eigenschaftsnamen " + Quoted(property.name), true);
        Advance();
        property.value = ParseValue(property.name);
        // After a string joined over several lines, this concerns the line on which its last piece
        // stands.
        ExpectEndOfLine("dem Wert von " + Quoted(property.name));
        return property;
    }

    DescriptionValue ParseValue(const std::string& propertyName) {
        DescriptionValue value;
        value.position = current_.position;
        if (!OnThisLine())
            Expected("ein Wert für " + Quoted(propertyName), true);
        switch (current_.kind) {
            case TokenKind::Integer:
                value.kind = DescriptionValue::Kind::Integer;
                value.integer = current_.integer;
                Advance();
                return value;
            case TokenKind::String:
                value.kind = DescriptionValue::Kind::String;
                value.text = std::move(current_.text);
                Advance();
                // Joined pieces may continue on the next line, the '+' at
                // the end of one line or at the start of the next.
                while (IsSymbol('+')) {
                    // The line is deliberately not checked around '+'. That is unambiguous, since
                    // no entry can begin with this sign.
                    Advance();
                    if (current_.kind != TokenKind::String)
                        Expected("eine Zeichenkette nach '+' im Wert von " + Quoted(propertyName), false);
                    value.text += current_.text;
                    Advance();
                }
                return value;
            case TokenKind::Identifier:
                // As a value this word always announces a file name, so it cannot be used as a
                // plain identifier here.
                if (current_.text == "resource") {
                    Advance();
                    if (!OnThisLine() || current_.kind != TokenKind::String)
                        Expected("ein Dateiname in Hochkommas nach 'resource'", true);
                    value.kind = DescriptionValue::Kind::Resource;
                    value.text = std::move(current_.text);
                    Advance();
                    return value;
                }
                value.kind = DescriptionValue::Kind::Identifier;
                value.text = std::move(current_.text);
                Advance();
                return value;
            case TokenKind::Symbol:
                if (current_.symbol == '[') {
                    value.kind = DescriptionValue::Kind::Set;
                    Advance();
                    ParseSetItems(value, propertyName);
                    return value;
                }
                break;
            case TokenKind::Other:
            case TokenKind::EndOfText:
                break;
        }
        // The kinds that cannot begin a value break out of the switch to this one report; it never
        // returns, so no value is needed after it.
        Expected("ein Wert (Zahl, Zeichenkette, Bezeichner, Menge oder Ressource) für " +
                     Quoted(propertyName),
                 true);
    }

    // Called with the opening bracket already consumed. "[]" gives no items; repeated identifiers
    // are kept in order, and the whole set must stand on one line.
    void ParseSetItems(DescriptionValue& value, const std::string& propertyName) {
        if (OnThisLine() && IsSymbol(']')) {
            Advance();
            return;
        }
        while (true) {
            // After a comma an identifier is required, so "[a,]" fails at the bracket.
            value.items.push_back(
                TakeIdentifier("ein Bezeichner in der Menge von " + Quoted(propertyName)));
            if (OnThisLine() && IsSymbol(']')) {
                Advance();
                return;
            }
            if (!OnThisLine() || !IsSymbol(','))
                Expected("',' oder ']' in der Menge von " + Quoted(propertyName), true);
            Advance();
        }
    }

    Lexer lexer_;
    Token current_;
    SourcePosition previousEnd_{1, 1};
    // One table for the whole tree, keyed by the lower-case name and holding the place where it
    // was first given.
    std::map<std::string, SourcePosition, std::less<>> componentNames_;
};

}  // namespace

DescriptionObject ParseDescription(std::string_view text) {
    // Measured in raw bytes, byte order mark included, and before any lexing, so an oversized text
    // costs no parsing.
    if (text.size() > MaximumDescriptionSize)
        Fail(SourcePosition{1, 1}, "die Beschreibung ist " + std::to_string(text.size()) +
                                       " Bytes lang, mehr als die 1 MiB, die eine Beschreibung halten darf");
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    // Left in, the mark would become an Other token in front of the first 'object'. Removing it
    // first also keeps that line's columns starting at 1.
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    return Parser(text).ParseRoot();
}

// Compares the full dotted name, so "Font" does not find "Font.Height". The pointer leads into the
// object's own list and holds only while that list lives unchanged.
const DescriptionProperty* FindProperty(const DescriptionObject& object, std::string_view name) {
    for (const DescriptionProperty& property : object.properties)
        if (property.name == name) return &property;
    return nullptr;
}
