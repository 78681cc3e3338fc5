-- wrk: a pull of a device that is up to date (accounts without rows, cursor 0), for one of
-- the accounts in TOKENS (their tokens, space-separated).
local tokens = {}
local counter = 0
local body = '{"cursor":0,"changes":{"tags":[],"expenses":[],"wishlist":[]}}'

function init(args)
  for t in string.gmatch(os.getenv("TOKENS") or "", "%S+") do
    tokens[#tokens + 1] = t
  end
end

function request()
  counter = counter + 1
  return wrk.format("POST", "/v1/sync",
    {["Content-Type"] = "application/json",
     ["Authorization"] = "Bearer " .. tokens[counter % #tokens + 1]}, body)
end
