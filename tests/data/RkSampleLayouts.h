/*
 * Lists what the code expects of each layout file and compares it with the shipped one. check()
 * reads a file, looks up the wanted nodes through find(), asks for the numbered children given by
 * numberedChildren(), and then turns to the clips and to the pictures gathered by
 * collectPictures(). It returns one line of text per mismatch, so an empty result means that the
 * layout has what is asked of it. The shared node lists must stay above kBattleLayouts, because
 * constants of one source file are initialised in the order they are written and the table copies
 * from them.
 */
#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "engine/LayoutLoader.h"
#include "engine/TextureCache.h"

// The battle's layouts (and the shop's) with the nodes the code finds in
// them by name (and the kind it expects) and the timeline clips it plays.
namespace RkSampleLayouts {

// Both members point at string literals in the tables below, which last as long as the program, so
// nothing has to be freed or copied. The kind is compared with the one the loader reports, such as
// "sprite" or "text".
struct Node {
    const char* name;
    const char* kind;
};

// An empty list of nodes or clips asks for nothing of that sort. The file must still be readable
// and its pictures must still have a size.
struct Layout {
    const char* file;
    std::vector<Node> nodes;
    std::vector<const char*> clips;
};

// Muzzle nodes hold one child per facing ("1" to "8"; a tank's turret has
// "0" to "35"), a battle row's star node one per star.
inline std::vector<std::string> numberedChildren(const std::string& file, const std::string& node) {
    std::vector<std::string> names;
    // With first above last the loop at the end does not run, so a node that matches neither case
    // below gets an empty list and no children are asked for.
    int first = 1, last = 0;
    // rfind() with position 0 matches only at the start of the name, so "nodeShootStand" and
    // "nodeShootKneeling_101" both count as muzzle nodes.
    if (node.rfind("nodeShoot", 0) == 0) {
        // For the tank this gives "0" to "35", which is 36 children, and for other files "1" to
        // "8". A star node gets "1" to "3", since first keeps its starting value there.
        first = file == "LayerBattleTank.csb" ? 0 : 1;
        last = file == "LayerBattleTank.csb" ? 35 : 8;
    } else if (node == "nodeStar") {
        last = 3;
    }
    for (int i = first; i <= last; ++i) names.push_back(std::to_string(i));
    return names;
}

// The base list is taken by value, so the shared list stays as it is and the entry gets an
// extended copy. For the fortress the six member nodes and one more make seven.
inline std::vector<Node> plus(std::vector<Node> base, std::initializer_list<Node> more) {
    base.insert(base.end(), more);
    return base;
}

// What every unit member's layout carries, and every troop-selection card.
const std::vector<Node> kMemberNodes = {{"RoleSprite", "sprite"}, {"loadingBarHp", "loadingbar"},
                                        {"labRoleName", "text"},  {"icon_def", "image"},
                                        {"icon_fear", "image"},   {"icon_forced_march", "image"}};
// The soldier, super and factory cards start from this list and add their own nodes with plus(). A
// node added here is therefore asked for in all three files.
const std::vector<Node> kCardNodes = {
    {"ckboxSelect", "checkbox"},  {"panContainer", "panel"},        {"nodeAtt", "node"},
    {"imgWeapon", "image"},       {"txtFightExpendPeople", "text"}, {"txtFightExpendAmmo", "text"},
    {"txtFightExpendOil", "text"}};

// Both group maps: one button per battle group, named as in the level table.
const std::vector<Node> kGroupMapNodes = {
    {"imgMap", "image"},           {"BATTLE_GROUP_01", "button"}, {"BATTLE_GROUP_02", "button"},
    {"BATTLE_GROUP_03", "button"}, {"BATTLE_GROUP_04", "button"}, {"BATTLE_GROUP_05", "button"}};

// What both kinds of goods cells carry.
const std::vector<Node> kGoodsCellNodes = {{"bmFontBuy", "bmtext"},
                                           {"btnBuy", "button"},
                                           {"panContainer", "panel"},
                                           {"imgGoods", "image"},
                                           {"bmFontName", "bmtext"},
                                           {"txtCount", "text"},
                                           {"txtPrice", "text"},
                                           {"panLine", "panel"},
                                           {"txtDiscount", "text"},
                                           {"bmFontPriceTitle", "bmtext"},
                                           {"bmFontDiscountTitle", "bmtext"}};

// One entry per layout file, with nodes, then clips. The tank spells out its nodes instead of
// using kMemberNodes, because it has a lower and a top sprite in place of the single "RoleSprite".
// When code starts to look up a further node or play a further clip, its name belongs here, or
// check() will not miss it. As a constant in a header, the table exists once in each source file
// that includes it.
const std::vector<Layout> kBattleLayouts = {
    {"LayerBattlePlayer.csb",
     plus(kMemberNodes, {{"nodeHead", "node"},
                         {"nodeShootStand", "node"},
                         {"nodeShootKneeling", "node"},
                         {"nodeShootDown", "node"},
                         {"nodeShootBack", "node"},
                         {"nodeShootKneeling_101", "node"},
                         {"nodeShootRocketTube", "node"},
                         {"nodeShootRocketTubeBack", "node"}}),
     {}},
    {"LayerBattleTank.csb",
     {{"downSprite", "sprite"},
      {"topSprite", "sprite"},
      {"loadingBarHp", "loadingbar"},
      {"labRoleName", "text"},
      {"icon_def", "image"},
      {"icon_fear", "image"},
      {"icon_forced_march", "image"},
      {"nodeShootStand", "node"}},
     {}},
    {"LayerOtherObject.csb", kMemberNodes, {}},
    {"LayerFortress.csb", plus(kMemberNodes, {{"nodeShootStand", "node"}}), {"play"}},
    {"LayerFighter.csb",
     {{"imgFighter", "image"},
      {"icon_def", "image"},
      {"icon_fear", "image"},
      {"icon_forced_march", "image"}},
     {}},
    {"LayerMouseClick.csb", {{"imgClick", "image"}}, {"play"}},
    {"LayerBullet.csb", {{"imgBullet", "image"}}, {}},
    {"LayerEffectExplode1.csb", {{"spExplode", "sprite"}}, {"play"}},
    {"LayerEffectExplode2.csb", {{"spExplode", "sprite"}}, {"play"}},
    {"LayerEffectExplode5.csb", {{"spExplode", "sprite"}}, {"play"}},
    {"LayerEffectExplode9.csb", {{"spExplode", "sprite"}}, {"play"}},
    {"LayerEffectExplode10.csb", {{"spExplode", "sprite"}}, {"play"}},
    {"LayerEffectExplode12.csb", {{"spExplode", "sprite"}}, {"play"}},
    {"LayerWidgetEffect.csb", {{"imgSprite", "image"}}, {}},
    {"LayerMainBattleUI.csb",
     {{"svMap", "scroll"},
      {"node_skills", "node"},
      {"btnSkill1", "button"},
      {"btnSkill2", "button"},
      {"btnSkill3", "button"}},
     {}},
    {"LayerWidgetFightingSoldierDataUI.csb",
     {{"txtCountTime", "text"},     {"txtKillCount", "text"},
      {"btnBack", "button"},        {"btnSupport", "button"},
      {"lstWinCondition", "list"},  {"lstSoldier", "list"},
      {"ListView_1", "list"},       {"imgLbarHPTank", "image"},
      {"lbarHPTank", "loadingbar"}, {"txtSoldierKillCount", "text"},
      {"txtSoldierExp", "text"},    {"txtPeople", "text"},
      {"lstSkill", "list"},         {"lstSkill_2", "list"},
      {"btnPlayed_1", "button"},    {"btnPlayed_2", "button"},
      {"btnPlayed_3", "button"},    {"btnPlayed_4", "button"},
      {"imgIconEnemyPCD", "image"}, {"txtFighterCD", "text"},
      {"imgIconKatyusha", "image"}, {"txtSimpleInfo", "text"}},
     {"open_bar", "close_bar"}},
    {"LayerWidgetSoldierPlayedItem.csb",
     {{"panContainer", "panel"},
      {"btnClick", "button"},
      {"bmFontName", "bmtext"},
      {"imgWeapon", "image"},
      {"img_player_lv", "image"},
      {"lbarHP", "loadingbar"},
      {"imgMark", "image"},
      {"imgFire", "image"}},
     {}},
    {"LayerWidgetPeopleHPLoadingbar.csb", {{"panLbarPeople", "panel"}}, {}},
    {"LayerWidgetWinCondtionItem.csb", {{"imgIcon", "image"}, {"txtContent", "text"}}, {}},
    {"LayerWidgetMinMap.csb",
     {{"img_map", "image"}, {"node_role", "node"}, {"img_see", "image"}, {"Button_1", "button"}},
     {}},
    // Layout roots are panels, so the button the skill shows is its first child.
    {"LayerWidgetButtonSkill.csb",
     {{"btnSkill", "button"}, {"bmFontSkillName", "bmtext"}, {"txtSkillFreeInfo", "text"}},
     {}},
    {"LayerWidgetLoadingBar.csb", {{"loadingBar", "loadingbar"}}, {}},
    {"LayerWidgetBattleText.csb", {{"text", "text"}}, {}},
    {"LayerIndicateMark.csb", {{"Panel_1", "panel"}, {"imgMark", "image"}}, {}},
    {"LayerViewBattle.csb",
     {{"panLeft", "panel"},
      {"panRight", "panel"},
      {"bmFontBattleYear", "bmtext"},
      {"bmFontBattleName", "bmtext"},
      {"btnBattle", "button"},
      {"btnInstance", "button"},
      {"panListContainer", "panel"},
      {"imgSoldierHead", "image"},
      {"imgFactoryHead", "image"},
      {"btnArmyCamp", "button"},
      {"btnSuper", "button"},
      {"btnHeavy", "button"},
      {"txtPeople", "text"},
      {"txtAmmo", "text"},
      {"txtOil", "text"},
      {"btnStartFighting", "button"}},
     {"view_4_0", "view_4_1", "view_4_2", "view_4_3", "view_5_0", "view_5_1", "view_5_2",
      "view_5_3", "view_14_0", "view_14_1", "view_14_2", "view_14_3", "play_gear"}},
    {"LayerWidgetBattleMap.csb", kGroupMapNodes, {}},
    {"LayerWidgetBattleInstanceMap.csb", kGroupMapNodes, {}},
    {"LayerWidgetBattleList.csb", {{"lstBattle", "list"}}, {}},
    {"LayerWidgetBattleItem.csb",
     {{"bmFontName", "bmtext"},
      {"bmFontType", "bmtext"},
      {"txtPeople", "text"},
      {"txtAmmos", "text"},
      {"txtOil", "text"},
      {"txtDesc", "text"},
      {"btnStart", "button"},
      {"img", "image"},
      {"img_lock", "image"},
      {"nodeStar", "node"}},
     {}},
    {"LayerWidgetSoldierFightingList.csb", {{"svSoldier", "scroll"}}, {}},
    {"LayerWidgetSoldierFightingItem.csb",
     plus(kCardNodes, {{"bmFontDept", "bmtext"}, {"lstPeople", "list"}}),
     {}},
    {"LayerWidgetSuperFightingItem.csb",
     plus(kCardNodes, {{"bmFontName", "bmtext"}, {"imgHead", "image"}, {"svMedal", "scroll"}}),
     {}},
    {"LayerWidgetFactoryFightingItem.csb", plus(kCardNodes, {{"bmFontName", "bmtext"}}), {}},
    {"LayerViewBattlePause.csb",
     {{"btnContinue", "button"}, {"btnBack", "button"}},
     {"open", "close"}},
    {"LayerViewBattleResult.csb",
     {{"imgIconResult", "image"},
      {"lstTaskData", "list"},
      {"lstFightData", "list"},
      {"lstLossData", "list"},
      {"lstAward", "list"},
      {"btnBack", "button"}},
     {"open", "close"}},
    {"LayerWidgetFightingResultTaskItem.csb",
     {{"imgResultIcon", "image"}, {"txtDesc", "text"}},
     {}},
    {"LayerWidgetFightingResultFightItem.csb", {{"txtDesc", "text"}, {"txtCount", "text"}}, {}},
    {"LayerWidgetFightingResultLossItem.csb",
     {{"txtName", "text"}, {"txtLossTitle", "text"}, {"txtLoss", "text"}, {"txtHit", "text"}},
     {}},
    {"LayerWidgetFightingResultAwardItem.csb",
     {{"imgAward", "image"}, {"bmFontCount", "bmtext"}},
     {}},
    {"LayerBattleReport.csb", {{"lstReport", "list"}, {"btnClose", "button"}}, {"open", "close"}},
    {"LayerWidgetFightReportItem.csb", {{"imgIcon", "image"}, {"txtContent", "text"}}, {}},
    // The battle's reward chest; the home screen's reward box plays the same file.
    {"LayerWoodenBox.csb", {{"Sprite_3", "sprite"}}, {"play"}},
    // The shop, its two kinds of goods cells and the quick shop.
    {"LayerViewShop.csb",
     {{"svGoods", "scroll"}},
     {"view_17_0", "view_17_1", "view_17_2", "view_17_3"}},
    {"LayerWidgetShopGoodsItem.csb", kGoodsCellNodes, {}},
    {"LayerWidgetPayGoodsItem.csb", kGoodsCellNodes, {}},
    {"LayerDialogTempShop.csb", {{"lstGoods", "list"}, {"btnClose", "button"}}, {"open", "close"}},
};

// Looks at the node itself first and then goes through its children in order, each with its whole
// subtree. If a name occurs twice, the first in that order wins and the other is not looked at.
// The result points into the description passed in, so it is valid only while that description
// lives and is not changed. A name that does not occur gives null.
inline const engine::LayoutNodeDesc* find(const engine::LayoutNodeDesc& node,
                                          const std::string& name) {
    if (node.attr("name") == name) return &node;
    for (const engine::LayoutNodeDesc& child : node.children) {
        if (const engine::LayoutNodeDesc* found = find(child, name)) return found;
    }
    return nullptr;
}

// Goes through the whole tree and reads five attributes that can name a picture: a plain source,
// and the separate pictures for states such as pressed or disabled. Empty attributes are left out.
// The result is a set, so a picture used by many nodes is loaded and reported only once.
inline void collectPictures(const engine::LayoutNodeDesc& node, std::set<std::string>& out) {
    for (const char* key : {"src", "normal", "pressed", "disabled", "cross"}) {
        if (!node.attr(key).empty()) out.insert(node.attr(key));
    }
    for (const engine::LayoutNodeDesc& child : node.children) collectPictures(child, out);
}

// What is missing from the shipped file: the file itself, a node, a node of
// another kind, a numbered child, a clip, or a size for a picture it shows.
inline std::vector<std::string> check(const Layout& layout) {
    std::vector<std::string> problems;
    const std::string file = layout.file;
    engine::LayoutDesc desc;
    // Nothing below can work without a root node, so a file that cannot be read gives this one
    // finding and not one for each expected node.
    if (!engine::LayoutLoader::readDescription(file, desc) || !desc.hasRoot) {
        problems.push_back(file + ": missing or unreadable");
        return problems;
    }
    for (const Node& want : layout.nodes) {
        const engine::LayoutNodeDesc* node = find(desc.root, want.name);
        if (!node) {
            problems.push_back(file + ": no node " + want.name);
            // There is no node whose kind or children could be examined, so the check moves on to
            // the next name.
            continue;
        }
        // A wrong kind does not end the check of this node. Its numbered children are still looked
        // for, and one node can give several findings.
        if (node->kind != want.kind)
            problems.push_back(file + ": " + want.name + " is a " + node->kind + ", not a " +
                               want.kind);
        // The numbers must be direct children of the node, so find() is not used here: it would
        // also accept a "1" further down. For most nodes the list is empty and the loop does
        // nothing.
        for (const std::string& child : numberedChildren(file, want.name)) {
            bool found = false;
            for (const engine::LayoutNodeDesc& c : node->children)
                found = found || c.attr("name") == child;
            if (!found) problems.push_back(file + ": " + want.name + " has no child " + child);
        }
    }
    // Clips are looked up in the timeline of the whole file and not under a node, which is why
    // they stand beside the nodes in the table.
    for (const char* clip : layout.clips) {
        if (!desc.timeline.findClip(clip)) problems.push_back(file + ": no clip " + clip);
    }
    std::set<std::string> pictures;
    collectPictures(desc.root, pictures);
    // Covers the pictures of the whole layout, including those on nodes that the table does not
    // name. The set is sorted, so the findings come in alphabetical order.
    for (const std::string& picture : pictures) {
        engine::Texture* t = engine::TextureCache::getInstance().addImage(picture);
        // A texture that was not created and one with no width or height are treated alike. A
        // picture of 64 by 0 pixels is reported just like a missing one.
        if (!t || t->getPixelsWide() <= 0 || t->getPixelsHigh() <= 0)
            problems.push_back(file + ": no size for picture " + picture);
    }
    return problems;
}

}  // namespace RkSampleLayouts
