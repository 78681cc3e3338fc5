-- wrk: a push of one expense row, newer each time, to one of the accounts in TOKENS (their
-- tokens, space-separated). Each thread keeps one row per account, so an answer (cursor 0:
-- the account's rows) stays a few rows long however long the run.
local tokens = {}
local counter = 0
local threads = 0

function setup(thread)
  thread:set("tid", threads)
  threads = threads + 1
end

function init(args)
  for t in string.gmatch(os.getenv("TOKENS") or "", "%S+") do
    tokens[#tokens + 1] = t
  end
end

function request()
  counter = counter + 1
  local i = counter % #tokens
  local id = string.format("be000000-0000-4000-8000-%06d%06d", tid, i)
  local body = '{"cursor":0,"changes":{"tags":[],"expenses":[{"id":"' .. id
    .. '","title":"coffee","note":"","amount_minor":25000,"currency":"RUB","tag_id":null,'
    .. '"spent_on":"2026-03-18","recurrence":"none","recurrence_until":null,"updated_at_ms":'
    .. (1760000000000 + counter) .. ',"deleted":false}],"wishlist":[]}}'
  return wrk.format("POST", "/v1/sync",
    {["Content-Type"] = "application/json", ["Authorization"] = "Bearer " .. tokens[i + 1]}, body)
end
