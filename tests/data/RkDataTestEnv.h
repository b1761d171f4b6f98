#pragma once

#include <string>

// A throw-away asset root and writable directory for the table tests. Each
// test writes the few small files it needs; every table singleton is
// dropped on entry and on exit, so no test sees another's data.
class RkDataTestEnv {
public:
    RkDataTestEnv();
    ~RkDataTestEnv();
    RkDataTestEnv(const RkDataTestEnv&) = delete;
    RkDataTestEnv& operator=(const RkDataTestEnv&) = delete;

    const std::string& root() const { return _root; }
    // Writes text under the asset root ("xml/weapon.xml").
    void writeAsset(const std::string& relative, const std::string& text) const;
    void writeWritable(const std::string& name, const std::string& text) const;

    // Wraps rows in a data file: <data version="1"> body </data>.
    static std::string file(const std::string& body);
    static void destroyTables();

private:
    std::string _root;
    std::string _oldAssetRoot;
    std::string _oldWritable;
};
