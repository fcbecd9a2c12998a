/*
 * Holds one integer per JSON key and a single list that ties the two together. Record.h's writer
 * and reader and the in-place fill below all walk that list, so key names and their order are
 * settled in one place. Each field starts at 0, so a fresh object grants nothing until a reply
 * fills it.
 */
#pragma once
// The user's rights in the chosen school: 0 denies, 1 grants. Keys match the server's.
#include "JsonNode.h"
#include <climits>

namespace zuvo {

struct Rights {
    int Id = 0;
    int empStatus = 0;
    int login = 0;
    int status = 0;
    int schedule = 0;
    int onLineSound = 0;
    int animSpeech = 0;
    int animDancing = 0;
    int animCoversation = 0;
    int book = 0;
    int OLT = 0;
    int HOT = 0;
    int gameType1 = 0;
    int gameType2 = 0;
    int gameType3 = 0;
    int messageClass_post = 0;
    int messageClass_view = 0;
    int messageClass_reply = 0;
    int messageClass_inspect = 0;
    int messageClassVote_post = 0;
    int messageClassVote_view = 0;
    int messageClassVote_reply = 0;
    int messageClassVote_inspect = 0;
    int messageSchool_post = 0;
    int messageSchool_view = 0;
    int messageSchool_reply = 0;
    int messageSchool_inspect = 0;
    int messageSchoolVote_post = 0;
    int messageSchoolVote_view = 0;
    int messageSchoolVote_reply = 0;
    int messageSchoolVote_inspect = 0;
    int whiteList = 0;
    int record_person = 0;
    int record_class = 0;
    int record_star = 0;
    int score_add = 0;
    int score_person = 0;
    int score_class = 0;
    int action_post = 0;
    int action_view = 0;

    // A field left out here is neither written to JSON nor read back. The order of these calls is
    // the key order toJson() gives, while reading goes by name. IO can be the Writer or Reader of
    // Record.h or the lambda in fillFrom().
    template <class IO> void fields(IO& io) {
        io("Id", Id);
        io("empStatus", empStatus);
        io("login", login);
        io("status", status);
        io("schedule", schedule);
        io("onLineSound", onLineSound);
        io("animSpeech", animSpeech);
        io("animDancing", animDancing);
        io("animCoversation", animCoversation);
        io("book", book);
        io("OLT", OLT);
        io("HOT", HOT);
        io("gameType1", gameType1);
        io("gameType2", gameType2);
        io("gameType3", gameType3);
        io("messageClass_post", messageClass_post);
        io("messageClass_view", messageClass_view);
        io("messageClass_reply", messageClass_reply);
        io("messageClass_inspect", messageClass_inspect);
        io("messageClassVote_post", messageClassVote_post);
        io("messageClassVote_view", messageClassVote_view);
        io("messageClassVote_reply", messageClassVote_reply);
        io("messageClassVote_inspect", messageClassVote_inspect);
        io("messageSchool_post", messageSchool_post);
        io("messageSchool_view", messageSchool_view);
        io("messageSchool_reply", messageSchool_reply);
        io("messageSchool_inspect", messageSchool_inspect);
        io("messageSchoolVote_post", messageSchoolVote_post);
        io("messageSchoolVote_view", messageSchoolVote_view);
        io("messageSchoolVote_reply", messageSchoolVote_reply);
        io("messageSchoolVote_inspect", messageSchoolVote_inspect);
        io("whiteList", whiteList);
        io("record_person", record_person);
        io("record_class", record_class);
        io("record_star", record_star);
        io("score_add", score_add);
        io("score_person", score_person);
        io("score_class", score_class);
        io("action_post", action_post);
        io("action_view", action_view);
    }

    // Fills every field in place from a rights reply; a missing or non-numeric key gives 0,
    // and so does a number past the integer range (it must not wrap round into a grant).
    void fillFrom(const JsonNode& reply) {
        // Stores a value for missing keys too, unlike Reader, which skips them: refilling the same
        // object therefore clears a grant that the new reply does not name. Because of the int&
        // parameter, a field of another type would not compile here.
        auto set = [&](const char* key, int& field) {
            const qint64 v = reply[key].toInt();
            // The range is checked on the 64-bit value, before narrowing: 4294967297 would
            // typically become 1 in a plain cast, but it is above INT_MAX and so gives 0.
            field = (v < INT_MIN || v > INT_MAX) ? 0 : int(v);
        };
        // fields() takes its argument by non-const reference, so the lambda needs a name; a
        // temporary would not bind.
        fields(set);
    }
};

} // namespace zuvo
