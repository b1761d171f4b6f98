#pragma once

#include <httplib.h>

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

    // Starts (again) a server over the fixture's directories.
    void startServer();
    void stopServer();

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

    // Changes the stored record of an account, which is then written.
    void editRecord(const std::string& id, const std::function<void(rapidjson::Document&)>& change);
    // A copy of the stored record (null when there is no such account).
    rapidjson::Document storedRecord(const std::string& id);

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
