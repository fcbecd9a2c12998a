// The school's public site: the page the app probes for reachability before sign-in, and the
// FAQ it opens from the login and personal-info screens. The online-test portal shares the port.

#include "Router.h"
#include "Routes.h"
#include "ServerState.h"

namespace {

const char* const kHome = R"(<!DOCTYPE html>
<html lang="zh-Hant"><head><meta charset="utf-8"><title>Zuvo 美語</title></head>
<body><h1>Zuvo 美語 Zuvo English</h1>
<p>歡迎光臨 · 欢迎光临 · Welcome</p>
<p><a href="/faq.html">FAQ</a></p></body></html>
)";

const char* const kFaq = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>FAQ</title></head><body>
<section lang="en"><h1>Frequently asked questions</h1>
<h2>I forgot my password.</h2><p>Please ask your school's front desk to reset it.</p>
<h2>Why do I not see any messages?</h2><p>Pick your class after signing in; messages are per class.</p>
</section>
<section lang="zh-Hant"><h1>常見問題</h1>
<h2>忘記密碼怎麼辦？</h2><p>請向分校櫃檯申請重設密碼。</p>
<h2>為什麼看不到訊息？</h2><p>登入後請先選擇班級，訊息依班級顯示。</p>
</section>
<section lang="zh-Hans"><h1>常见问题</h1>
<h2>忘记密码怎么办？</h2><p>请向分校柜台申请重设密码。</p>
<h2>为什么看不到消息？</h2><p>登录后请先选择班级，消息按班级显示。</p>
</section>
</body></html>
)";

} // namespace

void registerPortalRoutes(Router& portal, ServerState&) {
    portal.get("/", [](const Request&) { return reply::html(kHome); });
    portal.get("/faq.html", [](const Request&) { return reply::html(kFaq); });
}
