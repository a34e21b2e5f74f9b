/*
 * Turns property-list XML into a tree of engine values in two passes: pugixml builds a document,
 * then Converter walks it recursively, one call per element. The first failure stops the walk and
 * travels up as false, with its text and offset kept in the converter. parsePropertyList turns
 * that into the warning and returns null, so callers do not see a half-built tree.
 * readPropertyList only adds finding and loading the file.
 */
#include "engine/io/PropertyList.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/io/AssetLocator.h"

namespace engine {

namespace {

// Joins the direct text and CDATA children, so text split by a comment or a CDATA section comes
// back whole. Text inside nested elements is left out.
std::string textOf(const pugi::xml_node& node) {
    std::string out;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

// Text of nothing but white space gives "". For " 12\n", b is 1 and e is 2, so two characters are
// kept.
std::string trimmed(const std::string& s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Serves one conversion: error describes the failure after convert returns false. out is assigned
// only on success.
class Converter {
public:
    std::string error;

    // depth is the number of containers around node. Only dict and array check it, as the other
    // elements do not recurse.
    bool convert(const pugi::xml_node& node, int depth, Value& out) {
        const char* tag = node.name();
        if (!std::strcmp(tag, "dict")) return convertDict(node, depth, out);
        if (!std::strcmp(tag, "array")) return convertArray(node, depth, out);
        if (!std::strcmp(tag, "string") || !std::strcmp(tag, "date") || !std::strcmp(tag, "data")) {
            out = Value(textOf(node));
            return true;
        }
        if (!std::strcmp(tag, "true")) {
            out = Value(true);
            return true;
        }
        if (!std::strcmp(tag, "false")) {
            out = Value(false);
            return true;
        }
        if (!std::strcmp(tag, "integer")) return convertInteger(node, out);
        if (!std::strcmp(tag, "real")) return convertReal(node, out);
        return fail(std::string("unknown element <") + tag + ">", node);
    }

private:
    // Returns false so that callers can record the error and leave in one statement.
    bool fail(const std::string& what, const pugi::xml_node& node) {
        error = what + " at offset " + std::to_string(node.offset_debug());
        return false;
    }

    bool convertDict(const pugi::xml_node& node, int depth, Value& out) {
        // The top element has depth 0, so 64 nested containers pass and the 65th is refused. This
        // bounds the recursion, and with it the stack a hostile or broken file can use.
        if (depth >= kMaxPropertyListDepth) return fail("nesting too deep", node);
        ValueMap map;
        for (pugi::xml_node k = node.first_child(); k; k = k.next_sibling()) {
            if (k.type() != pugi::node_element) continue;
            if (std::strcmp(k.name(), "key") != 0) return fail("expected <key> in <dict>", k);
            // The value is the next sibling element; white space and comments in between are
            // passed over.
            pugi::xml_node v = k.next_sibling();
            while (v && v.type() != pugi::node_element) v = v.next_sibling();
            if (!v) return fail("key without a value", k);
            Value value;
            if (!convert(v, depth + 1, value)) return false;
            // The key text is used untrimmed, and a repeated key keeps its last value.
            map[textOf(k)] = std::move(value);
            // Moves on to the value, so the loop's own step goes past it; otherwise the value
            // would be read as the next key.
            k = v;
        }
        out = Value(std::move(map));
        return true;
    }

    bool convertArray(const pugi::xml_node& node, int depth, Value& out) {
        if (depth >= kMaxPropertyListDepth) return fail("nesting too deep", node);
        ValueVector list;
        for (pugi::xml_node v = node.first_child(); v; v = v.next_sibling()) {
            if (v.type() != pugi::node_element) continue;
            Value value;
            if (!convert(v, depth + 1, value)) return false;
            list.push_back(std::move(value));
        }
        out = Value(std::move(list));
        return true;
    }

    bool convertInteger(const pugi::xml_node& node, Value& out) {
        std::string t = trimmed(textOf(node));
        long long n = 0;
        const char* b = t.data();
        const char* e = b + t.size();
        // std::from_chars accepts a leading minus but not a plus, so a plus is stepped over.
        if (b != e && *b == '+') ++b;
        auto r = std::from_chars(b, e, n);
        if (t.empty() || r.ptr != e) {
            if (r.ec == std::errc::result_out_of_range) return convertReal(node, out);
            return fail("bad integer \"" + t + "\"", node);
        }
        // 2147483647 stays an int, while 2147483648 is stored as a double, so readers of large
        // numbers must expect either type.
        if (n >= INT_MIN && n <= INT_MAX)
            out = Value(static_cast<int>(n));
        else
            out = Value(static_cast<double>(n));
        return true;
    }

    bool convertReal(const pugi::xml_node& node, Value& out) {
        std::string t = trimmed(textOf(node));
        double d = 0;
        const char* b = t.data();
        const char* e = b + t.size();
        if (b != e && *b == '+') ++b;
        auto r = std::from_chars(b, e, d);
        // The number must fill the whole trimmed text and fit a double: "1.5x" stops at the x and
        // "1e400" is out of range, so both are refused. from_chars ignores the locale, so the
        // decimal sign is always a point.
        if (t.empty() || r.ptr != e || r.ec != std::errc()) return fail("bad number \"" + t + "\"", node);
        out = Value(d);
        return true;
    }
};

}  // namespace

Value parsePropertyList(const std::string& xml, const std::string& nameForLog) {
    pugi::xml_document doc;
    // No DOCTYPE node is kept and no entity beyond the predefined ones is expanded.
    unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // parse_ws_pcdata_single keeps white space that is an element's only content, so a string
    // element holding one space yields " " instead of "".
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), options);
    if (!parsed) {
        warn(WarningKind::MalformedAsset, "malformed property list %s: %s at offset %td", nameForLog.c_str(),
             parsed.description(), parsed.offset);
        return Value();
    }
    pugi::xml_node top = doc.document_element();
    // The plist wrapper is optional: with it, its first child element is the value and later ones
    // are ignored; without it, the root element itself is converted. An empty wrapper leaves top
    // null.
    if (top && !std::strcmp(top.name(), "plist")) {
        top = top.first_child();
        while (top && top.type() != pugi::node_element) top = top.next_sibling();
    }
    if (!top) {
        warn(WarningKind::MalformedAsset, "malformed property list %s: no value", nameForLog.c_str());
        return Value();
    }
    Converter converter;
    Value out;
    if (!converter.convert(top, 0, out)) {
        warn(WarningKind::MalformedAsset, "malformed property list %s: %s", nameForLog.c_str(),
             converter.error.c_str());
        return Value();
    }
    return out;
}

Value readPropertyList(const std::string& name) {
    auto text = AssetLocator::instance().readText(name);
    // readText has already warned about the file, so null is returned silently.
    if (!text) return Value();
    // Warnings show the full path, which tells apart files of the same name under different search
    // paths.
    std::string path = AssetLocator::instance().resolve(name);
    return parsePropertyList(*text, path.empty() ? name : path);
}

}  // namespace engine
