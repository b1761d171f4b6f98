/*
 * Finds rows in the server's XML tables and returns them as pointers into parsed documents kept
 * per file name. A file lookup goes through document(), which rereads the file each time but
 * parses it again only when its digest has changed. The small helpers then step from the root to a
 * named list and on to a row, passing null along, so a missing file, list or row all end as null,
 * or as 0 for the counts. A reparse destroys the old document, so rows from an earlier lookup in
 * that file must not be kept.
 */
#include "server/GameTables.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "Classes/Utility/RkMD5.h"
#include "engine/Log.h"

namespace {

// Takes the first element of that name directly under the root; a null document is accepted so
// that callers can pass on the result of document() unchecked.
const tinyxml2::XMLElement* childList(const tinyxml2::XMLDocument* doc, const char* list) {
    if (doc == nullptr || doc->RootElement() == nullptr) return nullptr;
    return doc->RootElement()->FirstChildElement(list);
}

// Compares whole names, case included, and returns the first match in file order; rows without a
// "name" are skipped.
const tinyxml2::XMLElement* childNamed(const tinyxml2::XMLElement* parent,
                                       const std::string& name) {
    if (parent == nullptr) return nullptr;
    for (const tinyxml2::XMLElement* e = parent->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement()) {
        const char* rowName = e->Attribute("name");
        if (rowName != nullptr && name == rowName) return e;
    }
    return nullptr;
}

// The first child whose integer attribute attr is present and equals value.
const tinyxml2::XMLElement* childWithInt(const tinyxml2::XMLElement* parent, const char* attr,
                                         int value) {
    if (parent == nullptr) return nullptr;
    for (const tinyxml2::XMLElement* e = parent->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement()) {
        // IntAttribute gives 0 for an absent attribute, so without the presence test a search for
        // 0 would stop at a row that lacks it.
        if (e->Attribute(attr) != nullptr && e->IntAttribute(attr) == value) return e;
    }
    return nullptr;
}

}  // namespace

const tinyxml2::XMLDocument* GameTables::document(const std::string& name) {
    // Binary mode keeps line endings untranslated, so the digest covers the bytes as stored.
    std::ifstream in(_dir + "/" + name, std::ios::binary);
    Table& table = _tables[name];
    if (!in) {
        // The "missing" marker limits the log to one line per disappearance. It also differs from
        // any digest, so the file is parsed again once it returns.
        if (table.md5 != "missing") engine::log("server: table %s is missing", name.c_str());
        table.doc.reset();
        table.md5 = "missing";
        return nullptr;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    std::string md5 = RkMD5(text).toString();
    // Unchanged bytes keep the same document and its row pointers. For a file that failed to parse
    // this returns null again without another log line.
    if (md5 == table.md5) return table.doc.get();
    // Recorded before parsing, so malformed content is tried once and not again until the bytes
    // change; the attempt still adds to the parse count.
    table.md5 = md5;
    ++table.parses;
    auto doc = std::make_unique<tinyxml2::XMLDocument>();
    if (doc->Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS ||
        doc->RootElement() == nullptr) {
        engine::log("server: table %s is not well-formed XML (%s)", name.c_str(), doc->ErrorStr());
        table.doc.reset();
        return nullptr;
    }
    // Frees the previous document, and with it every element handed out from it.
    table.doc = std::move(doc);
    return table.doc.get();
}

int GameTables::parseCount(const std::string& name) const {
    // Uses find so that asking about a file never looked up gives 0 and adds no entry.
    auto it = _tables.find(name);
    return it == _tables.end() ? 0 : it->second.parses;
}

const tinyxml2::XMLElement* GameTables::battle(const std::string& list, const std::string& group,
                                               const std::string& name) {
    // Any other list name is turned down before the file is read.
    if (list != "battles" && list != "instances") return nullptr;
    return childNamed(childNamed(childList(document("battle.xml"), list.c_str()), group), name);
}

const tinyxml2::XMLElement* GameTables::pvpMap(int mapId) {
    return childWithInt(childList(document("pvpMap.xml"), "pvp"), "lock_id", mapId);
}

const tinyxml2::XMLElement* GameTables::tutorialItem(int id) {
    const tinyxml2::XMLDocument* doc = document("induction.xml");
    // Steps are searched before scenes, so an id present in both lists gives the step. Both
    // searches use one reading of the file.
    for (const char* list : {"inductions", "scenarios"}) {
        if (const tinyxml2::XMLElement* item = childWithInt(childList(doc, list), "id", id))
            return item;
    }
    return nullptr;
}

const tinyxml2::XMLElement* GameTables::tank(const std::string& name) {
    return rowByNamePrefix("weapon.xml", "tanks", name);
}

const tinyxml2::XMLElement* GameTables::heroTemplate(const std::string& name) {
    return rowByNamePrefix("super.xml", "supers", name);
}

const tinyxml2::XMLElement* GameTables::goodsById(const std::string& list, int id) {
    return childWithInt(childList(document("shop.xml"), list.c_str()), "id", id);
}

const tinyxml2::XMLElement* GameTables::goodsByCode(const std::string& list,
                                                    const std::string& code) {
    // An empty code would otherwise match a row whose "name" is empty.
    if (code.empty()) return nullptr;
    return childNamed(childList(document("shop.xml"), list.c_str()), code);
}

const tinyxml2::XMLElement* GameTables::rowByNamePrefix(const std::string& file, const char* list,
                                                        const std::string& name) {
    const tinyxml2::XMLElement* rows = childList(document(file), list);
    // With an empty name the comparison below would cover zero characters and accept the first row
    // that has a name.
    if (rows == nullptr || name.empty()) return nullptr;
    for (const tinyxml2::XMLElement* e = rows->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement()) {
        const char* rowName = e->Attribute("name");
        // Only the length of the requested name is compared, so file order decides between
        // candidates: "ab" matches "ab_1" and "abc", and the earlier row wins.
        if (rowName != nullptr && std::strncmp(rowName, name.c_str(), name.size()) == 0) return e;
    }
    return nullptr;
}

const tinyxml2::XMLElement* GameTables::skill(const std::string& name) {
    return childNamed(skillList(), name);
}

const tinyxml2::XMLElement* GameTables::skillList() {
    return childList(document("skill.xml"), "skills");
}

const tinyxml2::XMLElement* GameTables::skillUpgrades() {
    return childList(document("skill.xml"), "upgrade");
}

const tinyxml2::XMLElement* GameTables::skillUpgrade(int level) {
    const tinyxml2::XMLElement* rows = skillUpgrades();
    if (rows == nullptr) return nullptr;
    const std::string text = std::to_string(level);
    for (const tinyxml2::XMLElement* e = rows->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement()) {
        const char* rowLevel = e->Attribute("level");
        // A prefix match on text, not on the number: level 1 accepts "1" but also "10" or "12", so
        // the row for 1 has to come before those in the file.
        if (rowLevel != nullptr && std::strncmp(rowLevel, text.c_str(), text.size()) == 0) return e;
    }
    return nullptr;
}

const tinyxml2::XMLElement* GameTables::instructor(const std::string& name) {
    return childNamed(childList(document("instructor.xml"), "instructor"), name);
}

const tinyxml2::XMLElement* GameTables::gunExact(const std::string& name) {
    return childNamed(childList(document("weapon.xml"), "gunnerys"), name);
}

const tinyxml2::XMLElement* GameTables::tankExact(const std::string& name) {
    return childNamed(childList(document("weapon.xml"), "tanks"), name);
}

int GameTables::factoryCap(int level) {
    return levelCount("levels_building_gunnery_and_tank", level);
}

int GameTables::heroCap(int level) {
    return levelCount("levels_building_super", level);
}

const tinyxml2::XMLElement* GameTables::weaponExact(const std::string& name) {
    return childNamed(childList(document("weapon.xml"), "weapons"), name);
}

std::pair<const tinyxml2::XMLElement*, const tinyxml2::XMLElement*> GameTables::weaponsExact(
    const std::string& first, const std::string& second) {
    // Looked up once for both names; a second document() call could reparse an edited file and
    // leave the first row dangling.
    const tinyxml2::XMLElement* weapons = childList(document("weapon.xml"), "weapons");
    return {childNamed(weapons, first), childNamed(weapons, second)};
}

GameTables::HeroTables GameTables::heroTables(bool advanced) {
    // Both lists come from this one document, so they belong to the same version of the file;
    // either may be null on its own.
    const tinyxml2::XMLDocument* doc = document("super.xml");
    HeroTables tables;
    tables.supers = childList(doc, "supers");
    tables.ladder = childList(doc, advanced ? "take_consume_advanced" : "take_consume");
    return tables;
}

const tinyxml2::XMLElement* GameTables::building(const std::string& name) {
    return childNamed(childList(document("buildingUpgrade.xml"), "build"), name);
}

int GameTables::levelCount(const char* list, int level) {
    const tinyxml2::XMLElement* rows = childList(document("userLevelConfig.xml"), list);
    if (rows == nullptr) return 0;
    for (const tinyxml2::XMLElement* e = rows->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement()) {
        // The default of -1 keeps a row without "num" from passing as level 0. A matching row
        // without "count" gives 0, the same as no row.
        if (e->IntAttribute("num", -1) == level) return e->IntAttribute("count", 0);
    }
    return 0;
}

// Reads no file, so it cannot invalidate the building row passed in; a null building gives null.
const tinyxml2::XMLElement* GameTables::buildingLevel(const tinyxml2::XMLElement* building,
                                                      int level) {
    return childWithInt(building, "level", level);
}

const tinyxml2::XMLElement* GameTables::armyCampSquads(int level) {
    // Returns the whole level row, whose children the caller walks, unlike levelCount, which
    // reduces a row to one number.
    return childWithInt(childList(document("userLevelConfig.xml"), "levels_building_soldier"),
                        "num", level);
}

const tinyxml2::XMLElement* GameTables::soldierTemplate(const std::string& name) {
    return rowByNamePrefix("soldier.xml", "soldiers", name);
}
