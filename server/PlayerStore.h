#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <rapidjson/document.h>

// One account of the stand-in server.
struct PlayerAccount {
    std::string id;
    // crypto_pwhash_str of the "pwd" value received at registration; the
    // value itself is never kept.
    std::string passwordHash;
    // The player record that every login sends back whole.
    rapidjson::Document record;
    // What the legion-state message answers, without its "code".
    rapidjson::Document legion;
    // What only the server keeps of the player's battles (the battle
    // entered and not yet reported, the PVP results already counted); never
    // sent to the game. Null until a battle handler first writes it.
    rapidjson::Document battleState;
    // The open payment orders, oldest first: {"id", "shop_id" (0 until a
    // report binds it), "billNumber"}. Null until the first order.
    rapidjson::Document payOrders;
    // Live signing values, oldest first. Held in memory only: a restarted
    // server asks every player to log in again.
    std::deque<std::string> sessions;
};

struct PlayerStoreOptions {
    // Where accounts are written; empty keeps them in memory only.
    std::string stateDir;
    // A login beyond this many live sessions of one account ends its oldest.
    size_t maxSessions = 8;
};

// Accounts in memory, each written to its own file in the state directory
// whenever it changes. Not thread-safe: the server serialises access.
class PlayerStore {
public:
    explicit PlayerStore(PlayerStoreOptions options);

    // Reads every account file of the state directory (creating the
    // directory when missing). A file that cannot be read is logged and
    // skipped. False when the directory cannot be made or listed.
    bool load();

    PlayerAccount* find(const std::string& id);
    // Every account, in id order.
    void forEach(const std::function<void(const PlayerAccount&)>& fn) const;
    size_t size() const { return _accounts.size(); }

    // A new account with the given password hash, written at once. Null
    // when the id is taken or the account cannot be written.
    PlayerAccount* create(const std::string& id, const std::string& passwordHash,
                          rapidjson::Document record);

    // A fresh random signing value for a new session of the account.
    std::string openSession(PlayerAccount& account);

    // Writes the account file (temporary file, then rename over the old one).
    bool save(const PlayerAccount& account) const;

private:
    std::string pathFor(const std::string& id) const;
    bool readAccount(const std::string& path);

    PlayerStoreOptions _options;
    std::map<std::string, std::unique_ptr<PlayerAccount>> _accounts;
};
