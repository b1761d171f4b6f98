#pragma once

#include <httplib.h>

#include <atomic>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "engine/TempDir.h"
#include "server/GameServer.h"

// A server on a free loopback port with its own temporary data and state
// directories, and a client that speaks the game's forms to it.
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts (again) a server over the fixture's directories; adjust may
    // change its options first.
    void startServer(const std::function<void(GameServerOptions&)>& adjust = nullptr);
    void stopServer();
    // Stops the server and starts it again with changed options.
    void restartServer(const std::function<void(GameServerOptions&)>& adjust);

    httplib::Result post(const std::string& endpoint, const std::string& body);
    // The reply envelope parsed; fails the test when it is not a JSON object.
    rapidjson::Document postJson(const std::string& endpoint, const std::string& body);

    // Account forms as the game builds them (values percent-encoded).
    static std::string accountBody(int type, const std::string& id, const std::string& pwd,
                                   const std::string& time);
    rapidjson::Document registerUser(const std::string& id, const std::string& pwd);
    rapidjson::Document loginUser(const std::string& id, const std::string& pwd);
    // Registers and logs in; the signing value of the session.
    std::string signIn(const std::string& id, const std::string& pwd);

    static std::string gameBody(const std::string& id, const std::string& sign,
                                const std::string& type, const std::string& msg,
                                const std::string& time);
    rapidjson::Document send(const std::string& id, const std::string& sign, int type,
                             const std::string& msg);

    void writeDataFile(const std::string& name, const std::string& text);
    // Changes the stored record of an account (and writes it).
    void editRecord(const std::string& id, const std::function<void(rapidjson::Document&)>& change);
    // The stored record of an account as JSON text; empty without one.
    std::string storedRecordText(const std::string& id);

    // The server's clock; the fixture's signed times lie just before it.
    std::atomic<std::time_t> _now{1700000100};
    // A copy of an account's stored record.
    rapidjson::Document storedRecord(const std::string& id);

    // Applied to the options of every server the fixture starts.
    std::function<void(GameServerOptions&)> _configure;

    engine::TempDir _root{"rk_server_test_"};
    std::string _dataDir;
    std::string _stateDir;
    std::unique_ptr<GameServer> _server;
};

// A form value percent-encoded by the HTTP library's own rules, which
// differ in detail from the game's, so the server is shown to decode any
// valid encoding.
std::string encodeValue(const std::string& value);

// The "value" of a reply parsed from its JSON text.
rapidjson::Document parseValueText(const rapidjson::Value& reply);
