XyZ
--XyZ
Content-Disposition: form-data; name="type"

300021
--XyZ
Content-Disposition: form-data; name="msg"

{}
--XyZ--
